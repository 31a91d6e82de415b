// The two settings locations that outlive a run: `ProductKey`, the product's own key of 32-bit
// numbers (the language identifier "dwLanguageId"), and `ApplicationProfile`, the
// application's text values by section (section "PROFILES": "Flip", the profile list, the
// record-delay switch). The store behind them is an interface so that each platform keeps them
// where its users expect: on Linux, INI files in the user's configuration folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qelvar {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A 32-bit number of `ProductKey`; nothing when it is absent or not a number.
    virtual std::optional<uint32_t> ReadProductNumber(const std::string& name) = 0;
    virtual bool WriteProductNumber(const std::string& name, uint32_t value) = 0;

    // A text value of `ApplicationProfile`; nothing when it is absent.
    virtual std::optional<std::string> ReadApplicationText(const std::string& section,
                                                           const std::string& name) = 0;
    virtual bool WriteApplicationText(const std::string& section, const std::string& name,
                                      const std::string& text) = 0;
};

// The Linux store: `ProductKey` is section "ProductKey" of "ProductKey.ini" and
// `ApplicationProfile` is "ApplicationProfile.ini", one INI section per registry section,
// both in ConfigHome() + "/" + the product title. The folder is looked up at every access and
// created on the first write. Numbers are stored as decimal text.
class IniSettingsStore : public SettingsStore {
public:
    std::optional<uint32_t> ReadProductNumber(const std::string& name) override;
    bool WriteProductNumber(const std::string& name, uint32_t value) override;
    std::optional<std::string> ReadApplicationText(const std::string& section,
                                                   const std::string& name) override;
    bool WriteApplicationText(const std::string& section, const std::string& name,
                              const std::string& text) override;

    // The folder and files it uses.
    static std::string Folder();
    static std::string ProductKeyFile();
    static std::string ApplicationProfileFile();
};

// Makes `store` the store of every function below (nullptr: back to the Linux store). The
// store must outlive its use; tests install fakes with it.
void SetSettingsStore(SettingsStore* store);
SettingsStore& CurrentSettingsStore();

// A number of `ProductKey`; when it is absent or not a number, `def` is stored and returned.
uint32_t ReadDwordSetting(const std::string& name, uint32_t def);
bool WriteDwordSetting(const std::string& name, uint32_t value);

// A text of `ApplicationProfile`, or `def` when absent.
std::string GetProfileString(const std::string& section, const std::string& name,
                             const std::string& def);
bool WriteProfileString(const std::string& section, const std::string& name,
                        const std::string& text);

// A number written as text: leading blanks, an optional sign and decimal digits, as far as
// they go; 0 when there are none, and limited to the range of long.
long ParseDecimal(const std::string& text);

} // namespace qelvar
