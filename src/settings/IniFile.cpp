/*
 * Parses settings text into an ordered list of lines, each keeping its raw text alongside the
 * section, lowercased key and value read from it. Lookups and edits work on that list. serialize
 * writes every line's text back, so lines nobody touched survive as they were, re-encoded as UTF-8
 * with CRLF endings.
 */
#include "settings/IniFile.h"

#include "common/FileWrite.h"
#include "common/TextDecoding.h"
#include "settings/SettingsMessages.h"

#include <QFile>

namespace kodrix {

namespace {

// Cuts `value` to at most IniFile::kMaxValueBytes bytes of UTF-8, never inside a character.
QString cutToMaxBytes(const QString &value) {
    // Each UTF-16 unit takes at most three UTF-8 bytes, so text of up to 682 units (2046 bytes)
    // can never pass the limit and skips the byte count.
    if (value.size() * 3 <= IniFile::kMaxValueBytes)
        return value;
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < value.size();) {
        // A surrogate pair is measured and kept as one piece, so a cut never splits it; a lone
        // high surrogate at the very end counts alone.
        const qsizetype length = (value[i].isHighSurrogate() && i + 1 < value.size()) ? 2 : 1;
        const QString piece = value.mid(i, length);
        const int pieceBytes = static_cast<int>(piece.toUtf8().size());
        if (bytes + pieceBytes > IniFile::kMaxValueBytes)
            break;
        out += piece;
        bytes += pieceBytes;
        i += length;
    }
    return out;
}

} // namespace

IniFile IniFile::parse(const QByteArray &bytes, LongValues longValues) {
    IniFile ini;
    const QString text = decodeUtf8OrGbk(bytes);
    QString section;
    const QStringList rawLines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break; // the final line break makes no extra line
        Line line{raw, section, {}, {}};
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            // The header name runs to the first ']' and is lowercased; every following line
            // records it until the next header.
            section = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed().toLower();
            line.section = section;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
            line.key = trimmed.left(eq).trimmed().toLower();
            line.value = trimmed.mid(eq + 1).trimmed();
            if (longValues == LongValues::Cut)
                line.value = cutToMaxBytes(line.value);
        }
        ini.lines_.append(line);
    }
    return ini;
}

Result<IniFile> IniFile::load(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return IniFile();
    if (!file.open(QIODevice::ReadOnly))
        return Result<IniFile>::failure(settingsFileUnreadableMessage(path, file.errorString()));
    return parse(file.readAll());
}

int IniFile::findKey(const QString &section, const QString &key) const {
    const QString s = section.toLower();
    const QString k = key.toLower();
    // The first match wins, so for a key repeated in a section only its first line is read or
    // changed.
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].key.isEmpty() && lines_[i].section == s && lines_[i].key == k)
            return i;
    return -1;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
    const int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    return lines_[i].value;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value) {
    const QString s = section.toLower();
    const QString text = key + QLatin1Char('=') + value;
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line &line = lines_[existing];
        // Keeps the key as spelled in the file, without its surrounding spaces, and replaces
        // everything after the '='.
        line.text = line.text.left(line.text.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        line.value = value;
        return;
    }
    // Append after the last line of the section, creating the section at the end if needed.
    int last = -1;
    // Only key lines and the header count, so a new key lands before any blank or comment lines
    // ending the section: "[a]", "x=1", "", "[b]" puts it right after "x=1".
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].section == s &&
            (lines_[i].key.size() > 0 || lines_[i].text.trimmed().startsWith(QLatin1Char('['))))
            last = i;
    if (last < 0) {
        // The header keeps the section's spelling as given, while the stored section is lowercased
        // so that lookups match.
        lines_.append({QLatin1Char('[') + section + QLatin1Char(']'), s, {}, {}});
        last = static_cast<int>(lines_.size()) - 1;
    }
    lines_.insert(last + 1, {text, s, key.toLower(), value});
}

QByteArray IniFile::serialize() const {
    QByteArray out;
    for (const Line &line : lines_) {
        out += line.text.toUtf8();
        out += "\r\n";
    }
    return out;
}

Status IniFile::save(const QString &path) const {
    return writeFileAtomically(path, serialize());
}

} // namespace kodrix
