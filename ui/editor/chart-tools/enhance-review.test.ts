import { describe, expect, it } from "vitest";
import { enhanceCommand } from "../../document";
import { editorHarness } from "../testing/harness";
import { chartTools } from "./index";

const WHITE = 1;
const BLACK = 2;

/** A white 12 × 10 tapestry chart with black specks the review tidies away. */
function speckled() {
  const h = editorHarness({ craft: "tapestry", cols: 12, rows: 10 });
  const specks = new Set([13, 40, 77, 102]);
  h.doc.execute(
    enhanceCommand(
      Array.from(h.doc.pattern.cells, (from, index) => ({ index, from, to: specks.has(index) ? BLACK : WHITE })).filter(
        (c) => c.from !== c.to,
      ),
    ),
  );
  const review = chartTools(h.ctl.core).enhance;
  return { ...h, review };
}

describe("Tidy rows and colors review: showing the plan", () => {
  it("previews the chart with every planned change and marks the changed and flagged cells", async () => {
    const h = speckled();
    h.review.start();
    await expect.poll(() => h.review.state.reply).not.toBeNull();
    const reply = h.review.state.reply!;
    expect(reply.indices.length).toBeGreaterThan(0);
    const expected = h.doc.pattern.cells.slice();
    reply.indices.forEach((index, n) => (expected[index] = reply.after[n]!));
    expect(Array.from(h.renderer.source!.cells)).toEqual(Array.from(expected));
    const marks = h.renderer.named("setReview").at(-1)!.args[0] as {
      cells: ArrayLike<number>;
      flagged: ArrayLike<number>;
    };
    expect(Array.from(marks.cells)).toEqual(Array.from(reply.indices));
    expect(Array.from(marks.flagged)).toEqual(Array.from(reply.places.cells));
  });

  it("shows the chart as it is for Before, and the plan again for After", async () => {
    const h = speckled();
    h.review.start();
    await expect.poll(() => h.review.state.reply).not.toBeNull();
    const after = Array.from(h.renderer.source!.cells);
    h.review.setView("before");
    expect(Array.from(h.renderer.source!.cells)).toEqual(Array.from(h.doc.pattern.cells));
    h.review.setView("after");
    expect(Array.from(h.renderer.source!.cells)).toEqual(after);
  });
});
