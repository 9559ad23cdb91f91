/*
 * Keeps the drawings of the app's icons in one constant table and answers lookups on it. Going
 * from an enumerator to its row is a plain array index, which works because a compile-time check
 * holds the rows to the enum's order. Going from a name to an enumerator is a search through the
 * rows. A caller that starts from a name, as the icon painter does, resolves it first and then
 * asks for the SVG or the direction flag. The table is never written to.
 */
#include "ui/mw_icons.h"

#include <array>

namespace mw::ui {

namespace {

// One row of the table. To add an icon, put its enumerator and its row at the same position and
// raise the array's size with them, since the enumerator's value is used as the row's index.
struct IconDef {
  MwIcons icon;
  // Must spell the enumerator exactly, because QML code names icons by this text and the
  // comparison is case-sensitive.
  const char* name;
  // True for drawings that point or lean to one side, such as arrowRight, and false where a flip
  // would be wrong or pointless, as for check.
  bool directional;
  // Only the inner SVG elements, in 24 x 24 coordinates; iconSvg adds the root element with the
  // stroke settings they inherit. Keep it to Latin-1, as it is read through QLatin1String.
  const char* markup;
};

// clang-format off
constexpr std::array<IconDef, 37> kIcons{{
  {MwIcons::arrowRight, "arrowRight", true, R"(<path d="M5 12h14"/><path d="M13 6l6 6-6 6"/>)"},
  {MwIcons::bell, "bell", false, R"(<path d="M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15z"/><path d="M10 20.5a2 2 0 0 0 4 0"/>)"},
  {MwIcons::check, "check", false, R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)"},
  {MwIcons::chevronDown, "chevronDown", false, R"(<path d="M6 9l6 6 6-6"/>)"},
  {MwIcons::chevronLeft, "chevronLeft", true, R"(<path d="M15 6l-6 6 6 6"/>)"},
  {MwIcons::chevronRight, "chevronRight", true, R"(<path d="M9 6l6 6-6 6"/>)"},
  {MwIcons::chevronUp, "chevronUp", false, R"(<path d="M6 15l6-6 6 6"/>)"},
  {MwIcons::close, "close", false, R"(<path d="M6 6l12 12"/><path d="M18 6L6 18"/>)"},
  {MwIcons::copy, "copy", false, R"(<rect x="9" y="9" width="11" height="11" rx="2"/><path d="M4.5 15V6.5a2 2 0 0 1 2-2H15"/>)"},
  {MwIcons::devices, "devices", false, R"(<rect x="3" y="4" width="18" height="12" rx="2"/><path d="M12 16v3.5"/><path d="M8 20h8"/>)"},
  {MwIcons::edit, "edit", false, R"(<path d="M4 20l1.2-4.6L15.6 5a2.1 2.1 0 0 1 3 3L8.6 18.8z"/><path d="M13.6 7l3 3"/>)"},
  {MwIcons::eyeOff, "eyeOff", false, R"(<path d="M2.5 12c2-4 5.4-6.5 9.5-6.5s7.5 2.5 9.5 6.5c-2 4-5.4 6.5-9.5 6.5S4.5 16 2.5 12z"/><circle cx="12" cy="12" r="3"/><path d="M4 4l16 16"/>)"},
  {MwIcons::friends, "friends", false, R"(<circle cx="9" cy="8" r="3.5"/><path d="M2.5 20a6.5 6.5 0 0 1 13 0"/><path d="M15.5 5.2a3 3 0 0 1 0 5.6"/><path d="M18 14.2a5.5 5.5 0 0 1 3.5 5.3"/>)"},
  {MwIcons::gamepad, "gamepad", false, R"(<rect x="2.5" y="7" width="19" height="10.5" rx="5.25"/><path d="M8 10v4.5"/><path d="M5.75 12.25h4.5"/><circle cx="15.5" cy="11" r="0.6"/><circle cx="17.8" cy="13.4" r="0.6"/>)"},
  {MwIcons::globe, "globe", false, R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/><path d="M12 3c2.4 2.5 3.7 5.6 3.7 9s-1.3 6.5-3.7 9c-2.4-2.5-3.7-5.6-3.7-9S9.6 5.5 12 3z"/>)"},
  {MwIcons::grid, "grid", false, R"(<rect x="4" y="4" width="6.5" height="6.5" rx="1.5"/><rect x="13.5" y="4" width="6.5" height="6.5" rx="1.5"/><rect x="4" y="13.5" width="6.5" height="6.5" rx="1.5"/><rect x="13.5" y="13.5" width="6.5" height="6.5" rx="1.5"/>)"},
  {MwIcons::inbox, "inbox", false, R"(<path d="M3 13.5l2.4-7.2A2 2 0 0 1 7.3 5h9.4a2 2 0 0 1 1.9 1.3L21 13.5V18a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/><path d="M3 13.5h5l1.5 2.5h5l1.5-2.5h5"/>)"},
  {MwIcons::info, "info", false, R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5"/><circle cx="12" cy="7.8" r="0.4"/>)"},
  {MwIcons::key, "key", false, R"(<circle cx="7.5" cy="16.5" r="3.5"/><path d="M10 14L20 4"/><path d="M17 7l2.5 2.5"/><path d="M14.5 9.5l2 2"/>)"},
  {MwIcons::laptop, "laptop", false, R"(<rect x="5" y="5" width="14" height="10" rx="1.5"/><path d="M2.5 19h19"/>)"},
  {MwIcons::logout, "logout", true, R"(<path d="M10 4H6a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h4"/><path d="M10 12h10"/><path d="M16 8l4 4-4 4"/>)"},
  {MwIcons::more, "more", false, R"(<circle cx="6" cy="12" r="1"/><circle cx="12" cy="12" r="1"/><circle cx="18" cy="12" r="1"/>)"},
  {MwIcons::phone, "phone", false, R"(<rect x="7.5" y="3" width="9" height="18" rx="2"/><path d="M11 18h2"/>)"},
  {MwIcons::plus, "plus", false, R"(<path d="M12 5v14"/><path d="M5 12h14"/>)"},
  {MwIcons::refresh, "refresh", false, R"(<path d="M19.5 10.5A7.8 7.8 0 0 0 5.6 7.2L4 9"/><path d="M4 4.5V9h4.5"/><path d="M4.5 13.5a7.8 7.8 0 0 0 13.9 3.3L20 15"/><path d="M20 19.5V15h-4.5"/>)"},
  {MwIcons::search, "search", false, R"(<circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/>)"},
  {MwIcons::server, "server", false, R"(<rect x="4" y="4" width="16" height="7" rx="2"/><rect x="4" y="13" width="16" height="7" rx="2"/><circle cx="8" cy="7.5" r="0.6"/><circle cx="8" cy="16.5" r="0.6"/>)"},
  {MwIcons::settings, "settings", false, R"(<path d="M4 8h3"/><path d="M12 8h8"/><circle cx="9.5" cy="8" r="2.5"/><path d="M4 16h8"/><path d="M17 16h3"/><circle cx="14.5" cy="16" r="2.5"/>)"},
  {MwIcons::share, "share", false, R"(<circle cx="6" cy="12" r="2.5"/><circle cx="18" cy="6" r="2.5"/><circle cx="18" cy="18" r="2.5"/><path d="M8.3 10.9l7.4-3.8"/><path d="M8.3 13.1l7.4 3.8"/>)"},
  {MwIcons::shield, "shield", false, R"(<path d="M12 3l7.5 3v5.5c0 4.6-3.2 8.2-7.5 9.5-4.3-1.3-7.5-4.9-7.5-9.5V6z"/>)"},
  {MwIcons::sidebar, "sidebar", true, R"(<rect x="3.5" y="4.5" width="17" height="15" rx="2.5"/><path d="M9 4.5v15"/>)"},
  {MwIcons::star, "star", false, R"(<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z"/>)"},
  {MwIcons::stop, "stop", false, R"(<rect x="6" y="6" width="12" height="12" rx="2.5"/>)"},
  {MwIcons::subnet, "subnet", false, R"(<path d="M3 12h6"/><path d="M15 12h6"/><path d="M12 3v6"/><path d="M12 15v6"/><rect x="9" y="9" width="6" height="6" rx="1.5"/>)"},
  {MwIcons::tablet, "tablet", false, R"(<rect x="5" y="3" width="14" height="18" rx="2"/><path d="M11 18h2"/>)"},
  {MwIcons::tv, "tv", false, R"(<rect x="2.5" y="5" width="19" height="12" rx="2"/><path d="M8 20.5h8"/>)"},
  {MwIcons::userPlus, "userPlus", false, R"(<circle cx="9.5" cy="8" r="3.5"/><path d="M3 20a6.5 6.5 0 0 1 13 0"/><path d="M19 8v6"/><path d="M16 11h6"/>)"},
}};
// clang-format on

constexpr bool inEnumOrder() {
  for (size_t i = 0; i < kIcons.size(); ++i) {
    // Swapping the rows of bell (1) and check (2) would put value 2 at index 1 and fail here. A
    // row left out at the end fails too: its zero-filled place reads as value 0 at a higher index.
    if (static_cast<size_t>(kIcons[i].icon) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "icon table must follow the enum order");

// Indexes without a bounds check, so the argument must be a declared enumerator that has its row,
// not a number cast to the enum.
const IconDef& def(MwIcons icon) {
  return kIcons[static_cast<size_t>(icon)];
}

}  // namespace

// The root has a viewBox but no width or height, so the renderer scales the drawing to the
// rectangle it is given. Shapes are stroked, not filled, yet tiny circles come out as solid dots:
// r 0.6 with half of the 1.8 stroke reaches out to 1.5 and leaves no hole.
QString iconSvg(MwIcons icon) {
  return QStringLiteral(
             R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
             R"(stroke="#000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">)") +
         QLatin1String(def(icon).markup) + QStringLiteral("</svg>");
}

bool iconDirectional(MwIcons icon) {
  return def(icon).directional;
}

// An unknown or empty name, or one in another case such as "Bell", gives nullopt, on which the
// painter draws nothing.
std::optional<MwIcons> iconFromName(QStringView name) {
  for (const IconDef& d : kIcons) {
    if (name == QLatin1String(d.name)) return d.icon;
  }
  return std::nullopt;
}

// The names come in table order, which is enum order, so the entry at index 1 is "bell", whose
// enumerator has value 1.
QStringList iconNames() {
  QStringList names;
  for (const IconDef& d : kIcons) names << QLatin1String(d.name);
  return names;
}

}  // namespace mw::ui
