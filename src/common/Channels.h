#pragma once

#include <QString>

#include <optional>

namespace kodrix {

// The distribution channels. Tervik1 leaves the FN line out of a vCard and has an update
// channel of its own.
enum class Channel { Own, Tervik1 };

// The names the hidden channel selector shows: "自己" and "Tervik1".
inline QString channelName(Channel channel) {
    return channel == Channel::Tervik1 ? QStringLiteral("Tervik1") : QStringLiteral("自己");
}

inline std::optional<Channel> channelFromName(const QString &name) {
    for (Channel channel : {Channel::Own, Channel::Tervik1})
        if (name == channelName(channel))
            return channel;
    return std::nullopt;
}

} // namespace kodrix
