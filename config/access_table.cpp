/*
 * Turns a channel name into a key, decides whether a sender may use it, and collects the scopes
 * that go with the permission. The grants judge returns feed command_scope, while global_scope
 * looks up the plugin by itself. Those grants are pointers into the table, so the table must
 * outlive them and its grant lists stay unchanged meanwhile.
 */
#include "config/access_table.h"

#include "config/wildcard.h"

namespace marrowlace::config {

CommandKey command_key(std::string_view channel_name) {
  const auto slash = channel_name.find('/');
  if (slash == std::string_view::npos) return {"", std::string(channel_name)};
  // Only the first slash splits: "a/b/c" becomes plugin "a" and operation "b/c".
  return {std::string(channel_name.substr(0, slash)), std::string(channel_name.substr(slash + 1))};
}

std::string key_text(const CommandKey& key) {
  return key.plugin.empty() ? key.operation : key.plugin + "/" + key.operation;
}

bool label_matches(std::string_view pattern, std::string_view label) { return wildcard_matches(pattern, label); }

Result<std::vector<const CommandGrant*>, AccessError> judge(const AccessTable& table, const CommandKey& key,
                                                            const Sender& sender) {
  std::vector<const CommandGrant*> matching;
  if (const auto it = table.allowed.find(key); it != table.allowed.end() && sender.local) {
    for (const CommandGrant& grant : it->second) {
      bool names_sender = false;
      for (const auto& pattern : grant.windows) names_sender = names_sender || label_matches(pattern, sender.window);
      for (const auto& pattern : grant.webviews) names_sender = names_sender || label_matches(pattern, sender.webview);
      if (names_sender) matching.push_back(&grant);
    }
  }
  // With check_app_commands off, a program command passes even with no grant, so callers can
  // receive an empty list. Plugin operations are checked regardless.
  const bool checked = !key.plugin.empty() || table.check_app_commands;
  if (matching.empty() && checked) {
    return Error<AccessError>{AccessError::not_allowed, "Command " + key_text(key) + " not allowed by ACL"};
  }
  return matching;
}

ScopeLists command_scope(const AccessTable& table, const std::vector<const CommandGrant*>& grants) {
  ScopeLists lists;
  for (const CommandGrant* grant : grants) {
    if (!grant->scope) continue;
    const auto it = table.command_scopes.find(*grant->scope);
    // A grant whose scope id has no entry adds nothing, just like one without a scope.
    if (it == table.command_scopes.end()) continue;
    lists.allow.insert(lists.allow.end(), it->second.allow.begin(), it->second.allow.end());
    lists.deny.insert(lists.deny.end(), it->second.deny.begin(), it->second.deny.end());
  }
  return lists;
}

const ScopeLists& global_scope(const AccessTable& table, std::string_view plugin) {
  // Static, so the returned reference stays valid when the plugin has no entry.
  static const ScopeLists kNone;
  const auto it = table.global_scopes.find(plugin);
  return it == table.global_scopes.end() ? kNone : it->second;
}

}  // namespace marrowlace::config
