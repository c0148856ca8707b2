#pragma once
// The open-project dialog's decisions: the order of the rows, which client
// the remembered one is, and the texts of its questions.

#include <optional>
#include <string>
#include <vector>

#include "domain/support/ini_file.h"
#include "domain/srw_global_data.h"

namespace kelto::ui {

// By name in byte order of the UTF-8 text; equal names newest ModifyDate
// first; otherwise the order kept.
void SortProjectRows(std::vector<TProjectSelection>& rows);

// The position of the client equal to wanted without regard to ASCII
// letter case (the one client rule of the database); nothing when none.
std::optional<std::size_t> FindClient(const std::vector<std::string>& clients, const std::string& wanted);

inline constexpr const char* kLastClientSection = "LastClient";
inline constexpr const char* kLastClientKey = "options";
inline constexpr const char* kDefaultClient = "Inhouse";

// Stores client as the one Open Project selects next time. That is only a
// convenience, so a settings file that cannot be written stops nothing: the
// text to tell the user comes back instead, and nothing else happens.
std::optional<std::string> RememberLastClient(TIniFile& ini, const std::string& client);

std::string DeleteProjectQuestion(const std::string& name);
std::string DeleteClientQuestion(const std::string& client);
inline constexpr const char* kDeleteClientTitle = "Deleting Project(s)";
inline constexpr const char* kOpenProjectNotDeleted = "This project is open and cannot be deleted.";
std::string OpenProjectKeptText(const std::string& name);

} // namespace kelto::ui
