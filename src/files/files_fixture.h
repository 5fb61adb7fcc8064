#pragma once
// A test's whole file world in one temporary folder: the local-data folder
// "data", the Documents folder "Documents" (so the default charts folder is
// Documents/Marrowlace), a list scope, scripted dialogs and recorded sleeps.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "files/files_context.h"
#include "files/test_doubles.h"
#include "files/test_folder.h"

namespace marrowlace::files::testing {

class FilesFixture : public ::testing::Test {
 protected:
  FilesFixture() {
    context.places = FilePlaces{root / "data", root / "Documents", "Marrowlace"};
    context.scope = scope;
    context.dialogs = dialogs;
    context.sleep = [this](std::chrono::milliseconds time) { sleeps.push_back(time); };
  }

  std::filesystem::path data() const { return root / "data"; }
  std::filesystem::path default_folder() const { return root / "Documents" / "Marrowlace"; }

  TestFolder root;
  std::shared_ptr<ListScope> scope = std::make_shared<ListScope>();
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
  std::vector<std::chrono::milliseconds> sleeps;
  FilesContext context;
};

}  // namespace marrowlace::files::testing
