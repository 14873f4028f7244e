/*
 * Gives the record grid's columns as a fixed table of list column and pixel width. It returns a
 * span over static storage, so callers neither copy nor own the table.
 */
#include "store/GridColumns.h"

namespace kodrix {

namespace {

// The order here is the grid's order. The last eleven entries are the file name and the ten
// pass-through values, which is the count kAlwaysShownGridColumns gives. id, mainid and cardname,
// whose titles are empty, do not appear.
constexpr GridColumn kGridColumns[] = {
    {Column::wenben, 260},     {Column::xingming, 80},   {Column::nickname, 100},     {Column::gongsi, 100},
    {Column::zhiwei, 80},      {Column::dianhua, 100},   {Column::worktel, 100},      {Column::hometel, 100},
    {Column::cell, 100},       {Column::workfax, 100},   {Column::homefax, 100},      {Column::workaddr, 150},
    {Column::homeaddr, 150},   {Column::qq, 100},        {Column::email, 130},        {Column::dizhi, 130},
    {Column::gerenzhuye, 123}, {Column::wangzhi, 123},   {Column::shoujihaoma, 100},  {Column::xinxi, 150},
    {Column::zhanghao, 115},   {Column::mima, 115},      {Column::jiamileixing, 100}, {Column::filename, 115},
    {Column::chuanzhi1, 80},   {Column::chuanzhi2, 80},  {Column::chuanzhi3, 80},     {Column::chuanzhi4, 80},
    {Column::chuanzhi5, 80},   {Column::chuanzhi6, 80},  {Column::chuanzhi7, 80},     {Column::chuanzhi8, 80},
    {Column::chuanzhi9, 80},   {Column::chuanzhi10, 80},
};

} // namespace

std::span<const GridColumn> gridColumns() {
    return kGridColumns;
}

} // namespace kodrix
