import { describe, expect, it } from "vitest";
import type { ColorCheckRequest, EnhanceRequest } from "../../chart-tools";
import type { EditorProps } from "../host/props";
import { editorHarness } from "../testing/harness";
import { ColorCheckController } from "./color-check";
import { EnhanceReview } from "./enhance";
import { OutlineReview } from "./outline";

/** The settings each tool asks with, for an editor given `props` by the application. */
function askedWith(props: Partial<EditorProps>) {
  const h = editorHarness({ craft: "graphghan", cols: 6, rows: 4, props });
  const enhance: Omit<EnhanceRequest, "id">[] = [];
  const checks: Omit<ColorCheckRequest, "id">[] = [];
  const review = new EnhanceReview(h.ctl.core, {
    request: (request) => void enhance.push(request),
    dispose: () => undefined,
  });
  review.store.set({ strength: "medium" });
  review.start();
  new ColorCheckController(h.ctl.core, {
    request: (request) => (checks.push(request), false),
    dispose: () => undefined,
  }).openPanel();
  return { enhance: enhance[0]?.settings, check: checks[0]?.settings, outline: new OutlineReview(h.ctl.core).limits };
}

const MEDIUM = {
  maxIslandSize: 2,
  maxRun: 1,
  minNeighbours: 2,
  budget: 0.08,
  skeinFraction: 0.15,
  colorMaxDeltaE: 8,
  flagRadius: 5,
  placeRadius: 3,
  mergeDeltaE: 3,
};

describe("the chart tools' settings from the application", () => {
  it.each<[string, Partial<EditorProps>, object, object, number]>([
    // The program has no remote settings yet, so it hands the editor none of the groups.
    ["no groups: the built-in defaults", {}, MEDIUM, { minDeltaE: 10, minSharedEdges: 1 }, 10],
    [
      "groups in range: taken, percentages as fractions",
      {
        enhanceStrengths: { medium: { maxIslandSize: 4, budgetPercent: 20 } },
        colorCheck: { minDeltaE: 15, minSharedEdges: 3 },
        outline: { maxWidth: 20 },
      },
      { ...MEDIUM, maxIslandSize: 4, budget: 0.2 },
      { minDeltaE: 15, minSharedEdges: 3 },
      20,
    ],
    [
      "values out of range or of the wrong kind: each one's default",
      {
        enhanceStrengths: { medium: { maxIslandSize: 65, budgetPercent: "20" } },
        colorCheck: { minDeltaE: -1, minSharedEdges: 0 },
        outline: { maxWidth: 101 },
      },
      MEDIUM,
      { minDeltaE: 10, minSharedEdges: 1 },
      10,
    ],
  ])("%s", (_name, props, enhance, check, maxWidth) => {
    const asked = askedWith(props);
    expect(asked.enhance).toEqual(enhance);
    expect(asked.check).toEqual(check);
    expect(asked.outline.maxWidth).toBe(maxWidth);
  });
});
