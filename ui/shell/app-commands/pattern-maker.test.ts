import { describe, expect, it } from "vitest";
import type { ChartTab } from "../../app/manager";
import { commandDisabledReason, isCommandEnabled, isCommandVisible } from "../commands";
import { createPatternMakerCommands } from "./register";
import { chart, commandsHarness, startTab, type CommandsHarnessOptions } from "./testing";

const PIECE_KEYWORDS = ["piece", "garment", "pattern maker", "sleeve", "back", "front"];

function commands(options: CommandsHarnessOptions = {}) {
  const harness = commandsHarness(options);
  harness.registry.register(createPatternMakerCommands(harness.core, harness.hooks));
  const state = (id: string) => {
    const definition = harness.registry.get(id);
    const reason = commandDisabledReason(definition);
    return {
      visible: isCommandVisible(definition),
      enabled: isCommandEnabled(definition),
      reason: reason === null ? null : harness.t(reason),
    };
  };
  return { ...harness, state };
}

/** A garment tab whose pieces are loaded (true) or failed to load (false). */
const garment = (...loaded: boolean[]): ChartTab => {
  const doc = chart("g").doc;
  const pieces = loaded.map((ok, i) => ({ key: `p${i}`, name: `Piece ${i + 1}`, doc: ok ? doc : null }));
  return chart("g", { fields: { garment: { id: "g", pieces, active: "p0", extensions: {} } } });
};

describe("the pattern maker's commands", () => {
  it.each([
    [
      "file.patternMaker",
      "Pattern maker: make it to my measurements",
      "Pick a garment, add your measurements and colors, and get a pattern.",
      "palette",
      "ruler",
      [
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
      ],
    ],
    ["pm.prevPiece", "Previous piece", null, "view", "chevron-left", PIECE_KEYWORDS],
    ["pm.nextPiece", "Next piece", null, "view", "chevron-right", PIECE_KEYWORDS],
    [
      "pm.combine",
      "Combine garment pieces…",
      "Make a garment saved as separate files into one file. The separate files stay as they are.",
      "file",
      "layers",
      ["combine", "garment", "pieces", "one file", "merge", "pattern maker", "jacket"],
    ],
  ])("%s reads %j, hint %j, in %s with the icon %s", (id, label, hint, group, icon, keywords) => {
    const { registry, t } = commands();
    const definition = registry.get(id)!;
    expect({
      label: t(definition.labelKey),
      hint: definition.hintKey ? t(definition.hintKey) : null,
      group: definition.group,
      icon: definition.icon,
      keywords: definition.keywords,
    }).toEqual({ label, hint, group, icon, keywords });
  });

  it.each([
    ["the start tab", [startTab()], { visible: false, enabled: false }],
    ["a plain chart", [chart("a")], { visible: false, enabled: false }],
    ["a garment of one piece", [garment(true)], { visible: true, enabled: false }],
    ["a garment whose other pieces failed to load", [garment(true, false, false)], { visible: true, enabled: false }],
    ["a garment of two loaded pieces", [garment(true, false, true)], { visible: true, enabled: true }],
  ])("on %s the piece steps are %j", (_case, tabs, expected) => {
    const { state } = commands({ tabs });
    for (const id of ["pm.prevPiece", "pm.nextPiece"]) expect(state(id), id).toEqual({ ...expected, reason: null });
  });

  it("the piece steps move the active garment's shown piece back and on", async () => {
    const { registry, documents } = commands({ tabs: [garment(true, true)] });
    await registry.execute("pm.nextPiece");
    await registry.execute("pm.prevPiece");
    expect(documents.stepPiece.mock.calls).toEqual([
      ["g", 1],
      ["g", -1],
    ]);
  });

  it.each([[[startTab()]], [[chart("a")]], [[garment(true, true)]]])(
    "starting the pattern maker is shown and offered everywhere; combining pieces says it is not in this build",
    (tabs) => {
      const { state } = commands({ tabs });
      expect(state("file.patternMaker")).toEqual({ visible: true, enabled: true, reason: null });
      expect(state("pm.combine")).toEqual({
        visible: true,
        enabled: false,
        reason: "Combining garment pieces isn't in this build yet.",
      });
    },
  );

  it("starting the pattern maker opens the start tab and asks it for the pattern maker", async () => {
    const { registry, documents, overlays } = commands({ tabs: [chart("a")] });
    await registry.execute("file.patternMaker");
    expect(documents.openStartTab).toHaveBeenCalledTimes(1);
    expect(overlays.getSnapshot().startIntent).toMatchObject({ projectId: "pattern-maker" });
  });

  it("with the combine dialog in the build, combining opens it", async () => {
    const { registry, overlays, state } = commands({ dialogs: ["pmCombine"] });
    expect(state("pm.combine")).toEqual({ visible: true, enabled: true, reason: null });
    await registry.execute("pm.combine");
    expect(overlays.getSnapshot().dialogs).toEqual([{ kind: "pmCombine" }]);
  });
});
