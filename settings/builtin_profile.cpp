#include "settings/builtin_profile.h"

#include "settings/production_profile_text.h"

namespace qingsun {

std::string_view builtInProfileText() { return kProductionProfileText; }

ConfigLoad builtInConfig() {
    // The profile names no relative path, so it needs no folder to resolve one against.
    return parseConfigText(builtInProfileText(), std::string(kBuiltInProfileName), {});
}

}  // namespace qingsun
