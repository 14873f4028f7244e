#pragma once

#include "report/ObjectStyle.h"

#include <QPainter>
#include <QString>

#include <optional>

namespace kodrix::report {

// Whether a style object of `className` is a barcode object (one- or two-dimensional).
bool isBarcodeClass(const QString &className);

// The barcode kind libzint draws for a style's BarType ("bcCode128", "bcCodeQR", ...); nothing
// for a kind we do not draw.
std::optional<int> barcodeSymbology(const QString &barType);

// Paints the barcode of `s` (setup.barType, setup.text) as vectors into its rectangle, turned
// by its rotation; one-dimensional symbols fill the rectangle, two-dimensional ones keep square
// modules. False when the kind is unknown or the text cannot be encoded in it.
bool paintBarcode(QPainter &painter, const ObjectSetup &s);

} // namespace kodrix::report
