#pragma once

#include <string>
#include <string_view>

// Colour styles of everything the program prints, and the decision whether
// they produce colour sequences at all.
namespace sdk::terminal {

/// An ANSI select-graphic-rendition foreground colour code.
using Color = unsigned;

/// The user's colour setting ("true", "false" or anything else; "" until
/// start-up sets it from the plug-in context). Start-up writes it, then calls
/// InitColorSupport, before any command runs; nothing writes it later.
extern std::string UserAskedForColors;

/// Whether the standard output was a terminal when the program started.
bool TerminalSupportsColors();

/// The colour decision. `env` is the ORVANECLOUD_COLOR/SKYVAR_COLOR value,
/// `user` the user's setting, `terminal` whether the output is a terminal.
/// "false" in the environment turns colour off and "true" on; otherwise the
/// user's "false" or "true" decides; otherwise colour follows the terminal.
/// Comparisons are exact: "TRUE" is just some other text.
bool DecideColors(std::string_view env, std::string_view user, bool terminal);

/// DecideColors for the environment now, UserAskedForColors and
/// TerminalSupportsColors.
bool ColorsEnabled();

/// Decides again whether the styles below colour their text. Until the first
/// call the decision is made with UserAskedForColors as it is then.
void InitColorSupport();

/// `message` as ESC[1;<color>m message ESC[0m when colour is on, else unchanged.
std::string ColorizeBold(std::string_view message, Color color);

/// `message` without its colour sequences: ESC [ with none, one or two numbers
/// of one or two digits (separated by ";"), then "m", "|" or "K".
std::string Decolorize(std::string_view message);

/// `text` made safe to show on a terminal: control characters other than
/// line feed and tab, and the bidirectional controls, shown escaped (\r,
/// \x1b, \u009b, \u202e ...), so text from a service can never move the
/// cursor, retitle the window, hide output or show itself reordered.
/// While colour output is on, the sequences our own styles write stay.
std::string EscapeControls(std::string_view text);

/// Table headers and trace labels (bold, default foreground).
std::string HeaderColor(std::string_view message);
/// Command names in messages (bold yellow).
std::string CommandColor(std::string_view message);
/// "FAILED" and prompt errors (bold red).
std::string FailureColor(std::string_view message);
/// "OK" (bold green).
std::string SuccessColor(std::string_view message);
/// Names of instances, domains, ids and options in messages (bold cyan).
std::string EntityNameColor(std::string_view message);
/// The ">" of a question (bold cyan).
std::string PromptColor(std::string_view message);
/// The first cell of every table row (bold cyan).
std::string TableContentHeaderColor(std::string_view message);
/// Warnings (bold magenta).
std::string WarningColor(std::string_view message);

}  // namespace sdk::terminal
