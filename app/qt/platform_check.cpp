/*
 * Checks, before the toolkit starts, that the platform asked for by -platform or QT_QPA_PLATFORM
 * has a plugin. Plugin folders are gathered from the options, the environment and Qt's install
 * path. Each plugin's metadata keys are read into a set of lowercase names, and each candidate of
 * the asked list is matched against that set. The first match means there is no problem; with
 * none, the message lists every name found.
 */
#include "app/qt/platform_check.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace qingsun {

namespace {

// The value of a toolkit option given with one dash or two, as "-name VALUE".
std::optional<std::string> optionValue(const std::vector<std::string>& options, const std::string& name) {
    std::optional<std::string> value;
    // Each match overwrites value, so the last occurrence wins. An option given as the final word
    // has no value and is ignored.
    for (std::size_t i = 0; i + 1 < options.size(); ++i)
        if (options[i] == "-" + name || options[i] == "--" + name) value = options[i + 1];
    return value;
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "a;;b" gives a, an empty part and b, and "" gives one empty part.
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The names the platform plugins answer to, read from their metadata without loading them.
std::set<std::string> availablePlatforms(const std::optional<std::string>& extraFolder) {
    QStringList folders;
    if (extraFolder) folders << QString::fromStdString(*extraFolder);
    if (const char* path = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH")) folders << QString::fromLocal8Bit(path);
    if (const char* path = std::getenv("QT_PLUGIN_PATH"))
        for (const QString& folder : QString::fromLocal8Bit(path).split(':', Qt::SkipEmptyParts)) folders << folder + "/platforms";
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    std::set<std::string> names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({"*.so"}, QDir::Files)) {
            // metaData reads the plugin's metadata without loading the library. A file with no
            // readable metadata yields an empty key list and adds no names.
            const QJsonArray keys = QPluginLoader(dir.filePath(file)).metaData().value("MetaData").toObject().value("Keys").toArray();
            for (const auto& key : keys) names.insert(key.toString().toLower().toStdString());
        }
    }
    return names;
}

}  // namespace

std::string toolkitPlatformProblem(const std::vector<std::string>& toolkitOptions) {
    std::optional<std::string> asked = optionValue(toolkitOptions, "platform");
    std::string origin = "-platform";
    if (!asked) {
        const char* variable = std::getenv("QT_QPA_PLATFORM");
        // With no option and no non-empty variable, the toolkit picks its own default, so there is
        // nothing to check.
        if (!variable || !*variable) return {};
        asked = variable;
        origin = "QT_QPA_PLATFORM";
    }
    const std::set<std::string> available = availablePlatforms(optionValue(toolkitOptions, "platformpluginpath"));
    // "xcb;offscreen" tries each in turn; "xcb:option=value" carries the plugin's options.
    for (const std::string& candidate : splitOn(*asked, ';')) {
        // The plugin's options after a colon are dropped and the name is lowercased to match the
        // set, so "XCB:foo=1" is checked as xcb.
        std::string name = candidate.substr(0, candidate.find(':'));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // An empty candidate, such as the one after a trailing semicolon, never matches.
        if (!name.empty() && available.contains(name)) return {};
    }
    std::string known;
    // The set is ordered, so the names in the message come out sorted.
    for (const std::string& name : available) known += (known.empty() ? "" : ", ") + name;
    return origin + " names no platform the toolkit has: \"" + *asked + "\" (there are: " +
           (known.empty() ? "none" : known) + ")";
}

}  // namespace qingsun
