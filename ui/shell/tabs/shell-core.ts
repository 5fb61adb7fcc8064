import { useSyncExternalStore } from "react";
import type { AppCore } from "../boot/core";
import { describeCommand, isCommandVisible, runCommand, type CommandArgs, type CommandView } from "../commands";
import type { ModeToastCore } from "../editing-mode";
import type { MenuEntry } from "./menu-entries";

/** The editing mode's view of `core` (it reads the active chart through a call). */
export const modeCoreOf = (core: AppCore): ModeToastCore => ({
  settings: core.settings,
  registry: core.registry,
  t: core.t,
  overlays: core.overlays,
  documents: {
    activeChart: () => {
      const doc = core.documents.activeChart?.doc;
      return doc ? { doc } : null;
    },
  },
});

/** Runs a command the way buttons and menus do (advanced commands switch the mode first). */
export const run = (core: AppCore, id: string, args?: CommandArgs): Promise<boolean> =>
  runCommand({ ...modeCoreOf(core), registry: core.registry }, id, args);

/** Re-renders whenever the registry notifies (commands come and go, states change). */
export const useRegistryVersion = (core: AppCore): number =>
  useSyncExternalStore(core.registry.subscribe, () => core.registry.version);

/** The command as buttons show it; null when it is not registered. */
export function commandView(core: AppCore, id: string): CommandView | null {
  const definition = core.registry.get(id);
  return definition ? describeCommand(definition, core.t, core.platform) : null;
}

/** A menu entry running the command; null when it is not registered or hidden. */
export function commandEntry(core: AppCore, id: string, args?: CommandArgs): MenuEntry | null {
  const definition = core.registry.get(id);
  if (!definition || !isCommandVisible(definition, true)) return null;
  const view = describeCommand(definition, core.t, core.platform);
  return {
    kind: "item",
    label: view.label,
    icon: view.icon,
    shortcut: view.shortcut,
    disabled: !view.enabled,
    ...(view.checked === undefined ? {} : { checked: view.checked }),
    run: () => void run(core, id, args),
  };
}

export const presentEntries = (entries: readonly (MenuEntry | null)[]): MenuEntry[] => entries.filter((e): e is MenuEntry => e !== null);
