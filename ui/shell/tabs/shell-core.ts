import { useSyncExternalStore } from "react";
import type { AppCore } from "../core";
import { describeCommand, type CommandView } from "../commands";

/** Re-renders whenever the registry notifies (commands come and go, states change). */
export const useRegistryVersion = (core: AppCore): number =>
  useSyncExternalStore(core.registry.subscribe, () => core.registry.version);

/** The command as buttons show it; null when it is not registered. */
export function commandView(core: AppCore, id: string): CommandView | null {
  const definition = core.registry.get(id);
  return definition ? describeCommand(definition, core.t, core.platform) : null;
}

/** The reason a control that runs the command shows while the command is disabled; null while it can run (or is not registered). */
export function unavailableReason(view: CommandView | null): string | null {
  return view && !view.enabled ? view.reason : null;
}
