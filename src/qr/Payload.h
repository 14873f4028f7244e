#pragma once

#include "common/Channels.h"
#include "store/ContentType.h"
#include "store/Record.h"

#include <QByteArray>
#include <QString>

namespace kodrix {

// The text that one record's code carries under the content type `type`. Line breaks are CR LF.
QString buildPayload(ContentType type, const Record &record, Channel channel);

// The bytes handed to the encoder: the payload in UTF-8, straight from Unicode.
inline QByteArray payloadBytes(const QString &payload) {
    return payload.toUtf8();
}

// Escapes `\ ; , : "` with a backslash, as MECARD and WIFI readers expect.
QString escapeReservedCharacters(const QString &value);

// Escapes a vCard 3.0 text value: `\ ; ,` with a backslash, and each line break (CR LF, LF or
// CR) as `\n`, so that contact readers take the value as one field on one line.
QString escapeVcardText(const QString &value);

} // namespace kodrix
