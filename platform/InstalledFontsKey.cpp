/*
 * Supplies two registry keys from the running system: one holds a fixed folder, the other a font
 * list built from fontconfig. MountInstalledFontKeys only attaches the providers, so no fonts are
 * listed until Values is called on one. Values then filters the faces fontconfig reports, names
 * them, sorts them, drops duplicates and turns the rest into string values.
 */
#include "platform/InstalledFontsKey.h"

#include <algorithm>
#include <cctype>
#include <fontconfig/fontconfig.h>
#include <string>

#include "platform/RegistryProvider.h"

const char* const WindowsVersionKeyPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const char* const InstalledFontsKeyPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

namespace {

class WindowsVersionKey : public RegistryKeyProvider {
public:
    std::vector<RegistryValue> Values() override { return {StringRegistryValue("SystemRoot", "/usr/share")}; }
};

// Reads the first value of a property. A missing property or one of another type gives an empty
// string, which the caller tests for. The text belongs to the pattern, so it is copied before the
// font set is destroyed.
std::string Text(FcPattern* pattern, const char* object) {
    FcChar8* text = nullptr;
    return FcPatternGetString(pattern, object, 0, &text) == FcResultMatch ? reinterpret_cast<char*>(text)
                                                                          : "";
}

// Compares backwards from the last character without regard to case, so "A.TTC" ends with ".ttc".
// The size test must come first, because std::equal reads as many characters of s as the tail has.
bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && std::equal(t.rbegin(), t.rend(), s.rbegin(), [](char a, char b) {
               return std::tolower(a) == std::tolower(b);
           });
}

class InstalledFontsKey : public RegistryKeyProvider {
public:
    std::vector<RegistryValue> Values() override {
        std::vector<std::pair<std::string, std::string>> fonts; // path, value name
        if (FcInit()) {
            FcPattern* pattern = FcPatternCreate();
            // The listed patterns carry only the properties named here, so one that the loop reads
            // must be in this list too.
            FcObjectSet* objects =
                FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_FULLNAME, FC_FAMILY, FC_STYLE, nullptr);
            FcFontSet* set = FcFontList(nullptr, pattern, objects);
            FcObjectSetDestroy(objects);
            FcPatternDestroy(pattern);
            for (int i = 0; set && i < set->nfont; ++i) {
                FcPattern* font = set->fonts[i];
                int index = 0;
                FcPatternGetInteger(font, FC_INDEX, 0, &index);
                std::string file = Text(font, FC_FILE), format = Text(font, FC_FONTFORMAT);
                if (index != 0 || file.empty() || EndsWith(file, ".ttc") ||
                    (format != "TrueType" && format != "CFF"))
                    continue;
                std::string name = Text(font, FC_FULLNAME);
                // Without a full name, family "Sans" and style "Bold" give "Sans Bold".
                if (name.empty())
                    name = Text(font, FC_FAMILY) + " " + Text(font, FC_STYLE);
                fonts.emplace_back(file, name + (format == "TrueType" ? " (TrueType)" : " (OpenType)"));
            }
            if (set)
                FcFontSetDestroy(set);
        }
        // Pairs sort by path, then name, which puts equal entries side by side as std::unique
        // needs.
        std::sort(fonts.begin(), fonts.end());
        fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
        std::vector<RegistryValue> values;
        for (const auto& [file, name] : fonts)
            values.push_back(StringRegistryValue(name, file));
        return values;
    }
};

} // namespace

void MountInstalledFontKeys() {
    if (!MountedRegistryKey(WindowsVersionKeyPath))
        MountRegistryKey(WindowsVersionKeyPath, std::make_shared<WindowsVersionKey>());
    if (!MountedRegistryKey(InstalledFontsKeyPath))
        MountRegistryKey(InstalledFontsKeyPath, std::make_shared<InstalledFontsKey>());
}
