import type { CommandDefinition } from "../commands";
import { MISSING, guarded, unavailable } from "./missing";
import { createAppCommands, type AppCommandOptions } from "./table";
import type { AppCommandHooks, AppCommandsCore } from "./types";

const MY_YARN_KEYWORDS = ["my yarn", "stash", "yarn I have", "yarn I own", "skeins", "leftovers"];

/** The yarn set: `color.myYarn`, which opens the yarn stash. */
export function createYarnCommands(core: Pick<AppCommandsCore, "overlays">, hooks: Pick<AppCommandHooks, "canShowDialog">): CommandDefinition[] {
  return [
    {
      id: "color.myYarn",
      labelKey: "stash.cmd.myYarn",
      hintKey: "stash.cmd.myYarn.hint",
      group: "palette",
      icon: "palette",
      keywords: MY_YARN_KEYWORDS,
      ...guarded(() => (hooks.canShowDialog("myYarn") ? null : "shell.missing.myYarn")),
      run: () => core.overlays.openDialog({ kind: "myYarn" }),
    },
  ];
}

/** The pattern maker's commands; the pattern maker is not built, so they say so. */
export const createPatternMakerCommands = (): CommandDefinition[] => [
  unavailable({ id: "file.patternMaker", labelKey: "cmd.patternMaker", group: "file" }, MISSING.patternMaker),
  unavailable({ id: "pm.prevPiece", labelKey: "cmd.prevPiece", group: "view" }, MISSING.patternMaker),
  unavailable({ id: "pm.nextPiece", labelKey: "cmd.nextPiece", group: "view" }, MISSING.patternMaker),
  unavailable({ id: "pm.combine", labelKey: "cmd.combinePieces", group: "file" }, MISSING.patternMaker),
];

/** The sharing commands; sharing is not built, so they say so. */
export const createSharingCommands = (): CommandDefinition[] => [
  unavailable({ id: "share.sendToTesters", labelKey: "cmd.sendToTesters", group: "file" }, MISSING.sharing),
  unavailable({ id: "share.followOnPhone", labelKey: "cmd.followOnPhone", group: "file" }, MISSING.sharing),
];

/**
 * Registers the yarn set, the pattern maker's set, and the application table
 * with the sharing set, as three calls; answers one function that removes all three.
 */
export function registerAppCommands(core: AppCommandsCore, hooks: AppCommandHooks, options?: AppCommandOptions): () => void {
  const removers = [
    core.registry.register(createYarnCommands(core, hooks)),
    core.registry.register(createPatternMakerCommands()),
    core.registry.register([...createAppCommands(core, hooks, options), ...createSharingCommands()]),
  ];
  return () => removers.forEach((remove) => remove());
}
