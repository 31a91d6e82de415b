// The installed udev rule, evaluated the way udev does for the hidraw nodes of a keyboard:
// exactly the command and event interfaces of the two supported models get the seat tag.
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace qelvar {
namespace {

// The rule is read from the source tree, two levels above the test data, so the test covers the
// very file that is installed.
const std::string kRuleFile =
    std::string(QELVAR_TEST_DATA_DIR) + "/../../resources/udev/" + kUdevRuleName;

// Attributes of the USB device and of the USB interface: two different parents of a hidraw
// node, which one rule's ATTRS keys can never match together.
const std::set<std::string> kDeviceAttributes = {"idVendor", "idProduct", "manufacturer",
                                                 "product",  "serial",    "bcdDevice"};
const std::set<std::string> kInterfaceAttributes = {"bInterfaceNumber", "bInterfaceClass",
                                                    "bInterfaceSubClass", "bInterfaceProtocol"};

// One comparison or assignment of a rule. For ATTRS{idVendor}=="0c45" the fields are ATTRS,
// idVendor, == and 0c45; without braces attr stays empty.
struct Key {
    std::string name;  // "SUBSYSTEM", "ENV", "ATTRS", "TAG", "IMPORT", ...
    std::string attr;  // inside the braces
    std::string op;    // "==", "!=", "=", "+="
    std::string value; // without the quotes
};

// Gives one list of keys for each rule line, in the order of the file, since Apply depends on that
// order.
std::vector<std::vector<Key>> ParseRules(const std::string& text) {
    std::vector<std::vector<Key>> rules;
    // The four groups are the name, the optional text in braces, the operator and the quoted
    // value; the comma after a key is optional because the last one has none.
    const std::regex key(R"re(\s*([A-Z_]+)(?:\{([^}]*)\})?\s*(==|!=|\+=|:=|=)\s*"([^"]*)"\s*,?)re");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<Key> rule;
        for (std::sregex_iterator it(line.begin(), line.end(), key), end; it != end; ++it)
            rule.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
        // A line that yields no key at all would otherwise become a rule without conditions, which
        // matches every node.
        EXPECT_FALSE(rule.empty()) << "unreadable line: " << line;
        rules.push_back(rule);
    }
    return rules;
}

// udev's matching: shell patterns, '|' between alternatives.
bool Matches(const std::string& pattern, const std::string& value) {
    // The pattern 01|02 is tried first as 01 and then as 02, and one match is enough.
    std::istringstream alternatives(pattern);
    for (std::string p; std::getline(alternatives, p, '|');)
        if (fnmatch(p.c_str(), value.c_str(), 0) == 0)
            return true;
    return false;
}

// A hidraw node of a USB keyboard: what the rules see, and the tags they give it.
struct Node {
    uint16_t vendor, product;
    int interface;
    std::map<std::string, std::string> env;
    std::set<std::string> tags;
};

// Ids are compared as text, so they need lower-case digits and leading zeros: 0x46D with 4 digits
// becomes 046d, interface 1 with 2 digits becomes 01.
std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Takes the rules in file order and changes the node as it goes, so properties set by one rule are
// visible to the conditions of later ones. Within a rule the conditions are checked first and the
// assignments made afterwards, wherever they stand in the line.
void Apply(const std::vector<std::vector<Key>>& rules, Node& node) {
    for (const auto& rule : rules) {
        bool match = true;
        for (const Key& k : rule) {
            // Assignments are not conditions; they have their turn in the second loop.
            if (k.op != "==" && k.op != "!=")
                continue;
            // The node is taken to be a hidraw device that is just being added, so SUBSYSTEM and
            // ACTION have fixed values. A property not set so far compares as empty text.
            std::string actual;
            if (k.name == "SUBSYSTEM")
                actual = "hidraw";
            else if (k.name == "ACTION")
                actual = "add";
            else if (k.name == "ENV")
                actual = node.env.count(k.attr) ? node.env[k.attr] : "";
            else if (k.name == "ATTRS" && k.attr == "idVendor")
                actual = Hex(node.vendor, 4);
            else if (k.name == "ATTRS" && k.attr == "idProduct")
                actual = Hex(node.product, 4);
            else if (k.name == "ATTRS" && k.attr == "bInterfaceNumber")
                actual = Hex(unsigned(node.interface), 2);
            else
                ADD_FAILURE() << "a key this test does not know: " << k.name << "{" << k.attr
                              << "}";
            // Holds for both operators: with == a missing match fails the rule, with != a match
            // does. The loop goes on after a failure, so unknown keys further along the line are
            // still reported.
            if (Matches(k.value, actual) != (k.op == "=="))
                match = false;
        }
        if (!match)
            continue;
        for (const Key& k : rule) {
            // Imitates the built-in usb_id, as far as these three properties go. They must be
            // imported by an earlier rule before a later one can compare them.
            if (k.name == "IMPORT" && k.attr == "builtin" && k.value == "usb_id") {
                node.env["ID_VENDOR_ID"] = Hex(node.vendor, 4);
                node.env["ID_MODEL_ID"] = Hex(node.product, 4);
                node.env["ID_USB_INTERFACE_NUM"] = Hex(unsigned(node.interface), 2);
            } else if (k.name == "TAG" && k.op == "+=") {
                node.tags.insert(k.value);
            }
        }
    }
}

TEST(UdevRule, EachLineCanMatchAndGrantsNoMoreThanTheSeatTag) {
    const std::string text = test::ReadFileBytes(kRuleFile);
    // An unreadable file would give no rules, and the loop below would pass without having checked
    // anything.
    ASSERT_FALSE(text.empty()) << kRuleFile;
    for (const auto& rule : ParseRules(text)) {
        // Gathered over the whole rule, because the two kinds of attribute may stand anywhere in
        // the line.
        bool deviceAttrs = false, interfaceAttrs = false;
        for (const Key& k : rule) {
            if (k.name == "ATTRS") {
                deviceAttrs = deviceAttrs || kDeviceAttributes.count(k.attr);
                interfaceAttrs = interfaceAttrs || kInterfaceAttributes.count(k.attr);
            }
            EXPECT_TRUE(k.name != "MODE" && k.name != "GROUP" && k.name != "OWNER")
                << "access rights other than the seat's: " << k.name << "=" << k.value;
            // Covers comparisons with TAG as well as assignments.
            if (k.name == "TAG") {
                EXPECT_EQ(k.value, "uaccess");
            }
        }
        EXPECT_FALSE(deviceAttrs && interfaceAttrs)
            << "ATTRS of the USB device and of its interface in one rule never match together";
    }
}

// The command interface is number 1 on both models, while the event interface is 2 on the 126-key
// model and 3 on the 128-key one. The refused cases change one thing at a time: the interface, the
// pairing of vendor and product, or the product id.
TEST(UdevRule, OnlyTheCommandAndEventInterfacesOfSupportedKeyboardsGetTheSeatTag) {
    const auto rules = ParseRules(test::ReadFileBytes(kRuleFile));
    struct Case {
        uint16_t vendor, product;
        int interface;
        bool granted;
    } cases[] = {
        {kModel126.vendorId, kModel126.productId, 1, true},
        {kModel126.vendorId, kModel126.productId, 2, true},
        {kModel128.vendorId, kModel128.productId, 1, true},
        {kModel128.vendorId, kModel128.productId, 3, true},
        {kModel126.vendorId, kModel126.productId, 0, false}, // the ordinary keystrokes
        {kModel128.vendorId, kModel128.productId, 0, false},
        {kModel126.vendorId, kModel128.productId, 1, false}, // ids of the two models mixed
        {kModel128.vendorId, kModel126.productId, 1, false},
        {kModel126.vendorId, 0x5005, 1, false},
        {0x046D, 0xC534, 1, false},
    };
    for (const auto& c : cases) {
        // Starts without properties and tags, so nothing granted in one case carries over to the
        // next.
        Node node{c.vendor, c.product, c.interface, {}, {}};
        Apply(rules, node);
        EXPECT_EQ(node.tags.count("uaccess") == 1, c.granted)
            << Hex(c.vendor, 4) << ":" << Hex(c.product, 4) << " interface " << c.interface;
    }
}

} // namespace
} // namespace qelvar
