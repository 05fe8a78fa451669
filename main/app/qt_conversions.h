#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one place where the core's standard types and Qt's meet; the app layer converts only through these.
namespace kelvane {

// Text is UTF-8 on the core's side.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
inline QString toQString(const char* text) { return QString::fromUtf8(text); }
inline QString toQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
inline std::filesystem::path toPath(const QString& path) { return path.toStdString(); }

inline std::optional<QString> toQString(const std::optional<std::string>& text)
{
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

inline std::optional<std::string> toStdString(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

inline QStringList toStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

inline std::string_view toStringView(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A web link as the feed gives it.
inline QUrl toUrl(const std::string& link) { return QUrl(QString::fromStdString(link)); }

// An optional link as QML sees it: the link, or null when there is none.
inline QVariant toUrlVariant(const std::optional<std::string>& link)
{
    return link ? QVariant(toUrl(*link)) : QVariant();
}

// A folder or file as a link the desktop can open.
inline QUrl toFileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(toQString(path)); }

// An optional value as QML sees it: the value, or null when there is none.
template <typename Value> QVariant toVariant(const std::optional<Value>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace kelvane
