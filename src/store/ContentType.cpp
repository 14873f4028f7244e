/*
 * Describes the nine content types in one constant table. Each entry pairs a type with its stored
 * name and the record columns it uses, once in payload order and once in import-template order.
 * Lookup by type indexes the table directly, and lookup by name scans it.
 */
#include "store/ContentType.h"

namespace kodrix {

namespace {

using C = Column;
constexpr Column kText[] = {C::wenben};
constexpr Column kMecard[] = {C::xingming, C::gongsi, C::zhiwei, C::dianhua,
                              C::qq,       C::email,  C::dizhi,  C::gerenzhuye};
constexpr Column kVcard[] = {C::xingming, C::nickname, C::gongsi,  C::zhiwei,    C::worktel,
                             C::hometel,  C::cell,     C::workfax, C::homefax,   C::workaddr,
                             C::homeaddr, C::qq,       C::email,   C::gerenzhuye};
constexpr Column kPhone[] = {C::dianhua};
constexpr Column kUrl[] = {C::wangzhi};
constexpr Column kEmail[] = {C::email};
constexpr Column kSms[] = {C::shoujihaoma, C::xinxi};
constexpr Column kWifi[] = {C::jiamileixing, C::zhanghao, C::mima};
// Wifi is the only type whose template order differs from its payload order: the template puts the
// encryption type last.
constexpr Column kWifiTemplate[] = {C::zhanghao, C::mima, C::jiamileixing};

// Entries must stay in the enum's order, because contentTypeInfo() uses the enum value as the
// index.
const ContentTypeInfo kTypes[] = {
    {ContentType::SingleText, "单项文本", kText, kText},
    {ContentType::MultiText, "多项文本", kText, kText},
    {ContentType::Mecard, "名片--MECARD", kMecard, kMecard},
    {ContentType::Vcard, "名片--VCARD", kVcard, kVcard},
    {ContentType::Phone, "电话", kPhone, kPhone},
    {ContentType::Url, "网址", kUrl, kUrl},
    {ContentType::Email, "邮箱", kEmail, kEmail},
    {ContentType::Sms, "短信", kSms, kSms},
    {ContentType::Wifi, "Wifi配置", kWifi, kWifiTemplate},
};

} // namespace

std::span<const ContentTypeInfo> allContentTypes() {
    return kTypes;
}

const ContentTypeInfo &contentTypeInfo(ContentType type) {
    // For example, Wifi, the ninth enum value, reads kTypes[8].
    return kTypes[static_cast<size_t>(type)];
}

QString contentTypeName(ContentType type) {
    return QString::fromUtf8(contentTypeInfo(type).name);
}

// Names are compared as they are, with no trimming or case folding, so a name with a trailing
// space matches nothing.
std::optional<ContentType> contentTypeFromName(const QString &name) {
    for (const ContentTypeInfo &info : kTypes)
        if (name == QString::fromUtf8(info.name))
            return info.type;
    return std::nullopt;
}

} // namespace kodrix
