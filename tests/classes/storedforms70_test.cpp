// The 7.0 build's stored forms (build70/forms) are whole copies of the 9.0 ones (forms) with
// the 7.0 form's changes made in them. Each pair is read through the text form reader,
// split into components (by name: class, parent, properties), and compared: every difference
// must be one the table below states, and every difference the table states must be there.
// A change made to one copy only fails here, naming the form, the component and the
// property.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/classes/formtext.h"

namespace {

enum class Kind { Added, Removed, Changed };

// A component's class and parent are compared as the properties "(class)" and "(parent)".
// A whole component added or removed has the property "": its properties and its children
// are not compared one by one (each child is an entry of its own).
// value70: the 7.0 form's value (Added, Changed); kDiffers for picture data, whose bytes
// kvformart writes from forms/art and checks itself.
constexpr const char* kDiffers = "<differs>";

struct Difference {
  const char* form;
  const char* component;
  const char* property;
  Kind kind;
  const char* value70;
};

// The 7.0 forms' differences, by form, component, property. Those the 7.0 build's description
// names come first in each form; "layout" marks one that follows from them: the 7.0 build
// prepares no disabled glyphs, so each glyph button stores two images (NumGlyphs 2, the
// second for the disabled state) drawn by kvformart from forms/art.
const Difference kDifferences[] = {
    // TfrmBaseGene: SupportCallbacks left at the library's default, Cancel the library's
    // standard cancel button with its own glyph, OK a glyph of two images.
    {"TfrmBaseGene.dfm", "MainMidas", "SupportCallbacks", Kind::Removed, nullptr},
    {"TfrmBaseGene.dfm", "btnCancel", "Glyph.Data", Kind::Removed, nullptr},
    {"TfrmBaseGene.dfm", "btnCancel", "Kind", Kind::Added, "bkCancel"},
    {"TfrmBaseGene.dfm", "btnOk", "Glyph.Data", Kind::Changed, kDiffers},
    {"TfrmBaseGene.dfm", "btnOk", "NumGlyphs", Kind::Added, "2"},

    // TfrmBaseOpt: design size 538 x 423; no completion notification; the alarm group and
    // its two boxes shown (Visible left at its default True); no hourly cycle; no
    // glyph-holding OK buttons: the OK menu draws from ImageList1; the periodic page's
    // range and dynamic fields moved up.
    {"TfrmBaseOpt.dfm", "frmBaseOpt", "Width", Kind::Changed, "538"},
    {"TfrmBaseOpt.dfm", "frmBaseOpt", "Height", Kind::Changed, "423"},
    {"TfrmBaseOpt.dfm", "chkNotify", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "btnNotify", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "grpAlarm", "Visible", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "chkAlarm", "Visible", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "chkKvPager", "Visible", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "rbEveryHour", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "pnEveryHour", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "lblEveryHour", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "edEveryHour", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "lblEveryHourEx", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "btnOK01", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "btnOK02", "", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "ImageList1", "", Kind::Added, "TImageList"},
    {"TfrmBaseOpt.dfm", "pmOKExit", "Images", Kind::Added, "ImageList1"},
    {"TfrmBaseOpt.dfm", "miOKExit", "Bitmap.Data", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "miOKNoExit", "Bitmap.Data", Kind::Removed, nullptr},
    {"TfrmBaseOpt.dfm", "gbCycleStyle", "Height", Kind::Changed, "81"},
    {"TfrmBaseOpt.dfm", "gbCycleRang", "Top", Kind::Changed, "120"},
    {"TfrmBaseOpt.dfm", "gbDynamicFields", "Top", Kind::Changed, "215"},
    // layout: the periodic toggle and the speed button store two images.
    {"TfrmBaseOpt.dfm", "btnPeriod", "Glyph.Data", Kind::Changed, kDiffers},
    {"TfrmBaseOpt.dfm", "btnPeriod", "NumGlyphs", Kind::Added, "2"},
    {"TfrmBaseOpt.dfm", "btnSpd", "Glyph.Data", Kind::Changed, kDiffers},
    {"TfrmBaseOpt.dfm", "btnSpd", "NumGlyphs", Kind::Added, "2"},

    // TfrmBaseRpt: no web report; grpAlarm placed on the system-options page.
    {"TfrmBaseRpt.dfm", "btnWebDesign", "", Kind::Removed, nullptr},
    {"TfrmBaseRpt.dfm", "grpAlarm", "", Kind::Added, "TGroupBox"},
    // layout: the run buttons store two images; the two pixels between the OK's picture and
    // its caption are the 9.0 bar's fit for its 16 x 16 pictures.
    {"TfrmBaseRpt.dfm", "btnDesign", "Glyph.Data", Kind::Changed, kDiffers},
    {"TfrmBaseRpt.dfm", "btnDesign", "NumGlyphs", Kind::Added, "2"},
    {"TfrmBaseRpt.dfm", "btnQuery", "Glyph.Data", Kind::Changed, kDiffers},
    {"TfrmBaseRpt.dfm", "btnQuery", "NumGlyphs", Kind::Added, "2"},
    {"TfrmBaseRpt.dfm", "btnOk", "Spacing", Kind::Removed, nullptr},

    // TfrmControlGallery: the 7.0 build has no TKvEdit family.
    {"TfrmControlGallery.dfm", "edEveryHour", "", Kind::Removed, nullptr},
};

struct Component {
  std::string cls;
  std::string parent;
  std::map<std::string, std::string> props;
};

using Form = std::map<std::string, Component>;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The description as the platform writes it back: one layout for every value, properties at
// their component's indent + 2, a value's further lines deeper.
std::string Normalized(const std::string& text) {
  TMemoryStream binary;
  ObjectTextToBinary(text, &binary);
  binary.SetPosition(0);
  return ObjectBinaryToText(&binary);
}

Form Parse(const std::string& text) {
  Form form;
  struct Open { size_t indent; std::string name; };
  std::vector<Open> open;
  std::string* last = nullptr;
  std::istringstream in(Normalized(text));
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();  // the platform writes CR LF line ends
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    const std::string t = line.substr(indent);
    if (StartsWith(t, "object ") || StartsWith(t, "inherited ") || StartsWith(t, "inline ")) {
      const std::string head = t.substr(t.find(' ') + 1);
      const size_t colon = head.find(':');
      std::string name = colon == std::string::npos ? head : head.substr(0, colon);
      std::string cls = colon == std::string::npos ? head : head.substr(colon + 1);
      cls.erase(0, cls.find_first_not_of(' '));
      cls = cls.substr(0, cls.find(' '));
      EXPECT_EQ(form.count(name), 0u) << "component " << name << " twice";
      Component& c = form[name];
      c.cls = cls;
      c.parent = open.empty() ? "" : open.back().name;
      open.push_back({indent, name});
      last = nullptr;
    } else if (t == "end" && !open.empty() && indent == open.back().indent) {
      open.pop_back();
      last = nullptr;
    } else if (!open.empty() && indent == open.back().indent + 2) {
      const size_t eq = t.find(" = ");
      EXPECT_NE(eq, std::string::npos) << line;
      if (eq == std::string::npos) continue;
      last = &form[open.back().name].props[t.substr(0, eq)];
      *last = t.substr(eq + 3);
    } else if (last != nullptr) {
      *last += "\n" + t;
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  return form;
}

bool IsPicture(const std::string& property) {
  return property == "Bitmap" || property.ends_with(".Data");
}

std::string Shown(const std::string& property, const std::string& value) {
  return IsPicture(property) ? kDiffers : value;
}

std::string KindName(Kind k) {
  return k == Kind::Added ? "added" : k == Kind::Removed ? "removed" : "changed";
}

// One difference as "<component>.<property> <kind>[ = value]".
std::string Describe(const std::string& component, const std::string& property, Kind kind,
                     const std::string& value) {
  std::string s = component + (property.empty() ? "" : "." + property) + " " + KindName(kind);
  if (kind != Kind::Removed) s += " = " + value;
  return s;
}

// Each difference with the 9.0 form's value, for the message.
std::map<std::string, std::string> Differences(const Form& f90, const Form& f70) {
  std::map<std::string, std::string> out;
  for (const auto& [name, c] : f90)
    if (!f70.count(name)) out[Describe(name, "", Kind::Removed, "")] = c.cls;
  for (const auto& [name, c70] : f70) {
    auto it = f90.find(name);
    if (it == f90.end()) {
      out[Describe(name, "", Kind::Added, c70.cls)] = "";
      continue;
    }
    const Component& c90 = it->second;
    if (c90.cls != c70.cls) out[Describe(name, "(class)", Kind::Changed, c70.cls)] = c90.cls;
    if (c90.parent != c70.parent) out[Describe(name, "(parent)", Kind::Changed, c70.parent)] = c90.parent;
    for (const auto& [p, v] : c90.props)
      if (!c70.props.count(p)) out[Describe(name, p, Kind::Removed, "")] = Shown(p, v);
    for (const auto& [p, v] : c70.props) {
      auto pv = c90.props.find(p);
      if (pv == c90.props.end())
        out[Describe(name, p, Kind::Added, Shown(p, v))] = "";
      else if (pv->second != v)
        out[Describe(name, p, Kind::Changed, Shown(p, v))] = Shown(p, pv->second);
    }
  }
  return out;
}

std::vector<std::string> Pairs() {
  std::vector<std::string> names;
  const std::filesystem::path root(KV_TEST_SOURCE_DIR);
  for (const auto& e : std::filesystem::directory_iterator(root / "build70" / "forms"))
    if (e.path().extension() == ".dfm" && std::filesystem::exists(root / "forms" / e.path().filename()))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(StoredForms70, EachFormDiffersFromItsNineCopyOnlyAsStated) {
  const std::filesystem::path root(KV_TEST_SOURCE_DIR);
  const std::vector<std::string> pairs = Pairs();
  ASSERT_FALSE(pairs.empty());
  std::set<std::string> stated_forms;
  for (const Difference& d : kDifferences) stated_forms.insert(d.form);
  for (const std::string& form : stated_forms)
    EXPECT_TRUE(std::find(pairs.begin(), pairs.end(), form) != pairs.end())
        << form << " is stated but has no pair";
  for (const std::string& name : pairs) {
    SCOPED_TRACE(name);
    const std::map<std::string, std::string> found =
        Differences(Parse(ReadFile(root / "forms" / name)), Parse(ReadFile(root / "build70" / "forms" / name)));
    std::set<std::string> stated;
    for (const Difference& d : kDifferences) {
      if (name != d.form) continue;
      EXPECT_TRUE(stated.insert(Describe(d.component, d.property, d.kind, d.value70 ? d.value70 : "")).second)
          << "stated twice: " << d.component << "." << d.property;
    }
    for (const auto& [f, value90] : found)
      EXPECT_TRUE(stated.count(f)) << "the 7.0 form differs unstated: " << f
                                   << (value90.empty() ? "" : " (9.0: " + value90 + ")");
    for (const std::string& s : stated)
      EXPECT_TRUE(found.count(s)) << "stated but not found: " << s;
  }
}
