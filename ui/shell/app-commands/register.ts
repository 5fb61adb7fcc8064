import type { CommandDefinition } from "../commands";
import { MISSING, guarded } from "./missing";
import { chartRules } from "./rules";
import { createAppCommands, type AppCommandOptions } from "./table";
import type { AppCommandHooks, AppCommandsCore } from "./types";

const MY_YARN_KEYWORDS = ["my yarn", "stash", "yarn I have", "yarn I own", "skeins", "leftovers"];

/** The yarn set: `color.myYarn`, which opens the yarn stash. */
export function createYarnCommands(core: Pick<AppCommandsCore, "overlays">): CommandDefinition[] {
  return [
    {
      id: "color.myYarn",
      labelKey: "stash.cmd.myYarn",
      hintKey: "stash.cmd.myYarn.hint",
      group: "palette",
      icon: "palette",
      keywords: MY_YARN_KEYWORDS,
      run: () => core.overlays.openDialog({ kind: "myYarn" }),
    },
  ];
}

const PIECE_KEYWORDS = ["piece", "garment", "pattern maker", "sleeve", "back", "front"];

/**
 * The pattern maker's commands: starting it in the start tab, stepping
 * through an open garment's pieces, and combining pieces saved apart (while
 * its dialog is in the build).
 */
export function createPatternMakerCommands(
  core: Pick<AppCommandsCore, "documents" | "overlays">,
  hooks: Pick<AppCommandHooks, "canShowDialog">,
): CommandDefinition[] {
  const { documents } = core;
  const garment = () => documents.activeChart?.garment ?? null;
  const step = (id: string, labelKey: string, icon: string, delta: 1 | -1): CommandDefinition => ({
    id,
    labelKey,
    group: "view",
    icon,
    keywords: PIECE_KEYWORDS,
    isVisible: () => garment() !== null,
    isEnabled: () => (garment()?.pieces.filter((piece) => piece.doc).length ?? 0) > 1,
    run: () => {
      const tab = documents.activeChart;
      if (tab) documents.stepPiece(tab.id, delta);
    },
  });
  return [
    {
      id: "file.patternMaker",
      labelKey: "pm.cmd",
      hintKey: "pm.cmd.hint",
      group: "palette",
      icon: "ruler",
      keywords: PATTERN_MAKER_KEYWORDS,
      run: () => {
        documents.openStartTab();
        core.overlays.setStartIntent("pattern-maker");
      },
    },
    step("pm.prevPiece", "pm.pieces.prev", "chevron-left", -1),
    step("pm.nextPiece", "pm.pieces.next", "chevron-right", 1),
    {
      id: "pm.combine",
      labelKey: "pm.combine.cmd",
      hintKey: "pm.combine.cmd.hint",
      group: "file",
      icon: "layers",
      keywords: COMBINE_KEYWORDS,
      ...guarded(() => (hooks.canShowDialog("pmCombine") ? null : "shell.missing.pmCombine")),
      run: () => core.overlays.openDialog({ kind: "pmCombine" }),
    },
  ];
}

const PATTERN_MAKER_KEYWORDS = [
  "pattern maker",
  "make a pattern",
  "my measurements",
  "jacket",
  "varsity",
  "letterman",
  "garment",
  "sweater",
  "size",
  "custom fit",
];
const COMBINE_KEYWORDS = ["combine", "garment", "pieces", "one file", "merge", "pattern maker", "jacket"];

const TESTER_KEYWORDS = ["testers", "test", "feedback", "pattern test", "share"];
const PHONE_KEYWORDS = ["phone", "qr", "follow", "mobile"];

/**
 * The sharing commands, shown while the remote `share` group switches their
 * feature on; each needs a loaded chart and its dialog in this build.
 */
export function createSharingCommands(
  core: Pick<AppCommandsCore, "documents" | "overlays" | "remoteConfig">,
  hooks: Pick<AppCommandHooks, "canShowDialog">,
): CommandDefinition[] {
  const rules = chartRules(core.documents);
  const share = () => core.remoteConfig?.config.flags.share;
  const withDialog = (kind: "sendToTesters" | "followPhone") =>
    guarded(() => (hooks.canShowDialog(kind) ? rules.hasChart() : MISSING.sharing));
  return [
    {
      id: "share.sendToTesters",
      labelKey: "share.cmd.sendToTesters",
      group: "file",
      icon: "users",
      keywords: TESTER_KEYWORDS,
      isVisible: () => !!share()?.enabled && !!share()?.testerLinks,
      ...withDialog("sendToTesters"),
      run: () => core.overlays.openDialog({ kind: "sendToTesters" }),
    },
    {
      id: "share.followOnPhone",
      labelKey: "share.cmd.followOnPhone",
      group: "instructions",
      icon: "smartphone",
      keywords: PHONE_KEYWORDS,
      isVisible: () => !!share()?.enabled && !!share()?.phoneFollow,
      ...withDialog("followPhone"),
      run: () => core.overlays.openDialog({ kind: "followPhone" }),
    },
  ];
}

/**
 * Registers the yarn set, the pattern maker's set, and the application table
 * with the sharing set, as three calls; answers one function that removes all three.
 */
export function registerAppCommands(
  core: AppCommandsCore,
  hooks: AppCommandHooks,
  options?: AppCommandOptions,
): () => void {
  const removers = [
    core.registry.register(createYarnCommands(core)),
    core.registry.register(createPatternMakerCommands(core, hooks)),
    core.registry.register([...createAppCommands(core, hooks, options), ...createSharingCommands(core, hooks)]),
  ];
  return () => removers.forEach((remove) => remove());
}
