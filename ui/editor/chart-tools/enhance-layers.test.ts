import { describe, expect, it } from "vitest";
import { addLayer, enhanceCommand, readLayers } from "../../document";
import { editorHarness } from "../testing/harness";
import { chartTools } from "./index";

const WHITE = 1;
const BLACK = 2;

/** A white 10 × 8 tapestry chart with a black speck in its first cell, then a layer above it (active). */
function speckUnderLayer() {
  const h = editorHarness({ craft: "tapestry", cols: 10, rows: 8 });
  const cells = h.doc.pattern.cells;
  h.doc.execute(
    enhanceCommand(
      Array.from(cells, (from, index) => ({ index, from, to: index === 0 ? BLACK : WHITE })).filter(
        (c) => c.from !== c.to,
      ),
    ),
  );
  h.doc.execute(addLayer({ backgroundName: "Background" }));
  const review = chartTools(h.ctl.core).enhance;
  const background = () => readLayers(h.doc.pattern)!.layers[0]!.id;
  const planned = async () => {
    await expect.poll(() => review.state.reply).not.toBeNull();
    return Array.from(review.state.reply!.indices);
  };
  return { ...h, review, background, planned };
}

describe("Tidy rows and colors on a chart with layers", () => {
  it("tidies the active layer's own cells, not what the layers below show", async () => {
    const h = speckUnderLayer();
    h.review.start();
    expect(await h.planned()).toEqual([]);
  });

  it("tidies the speck on its own layer", async () => {
    const h = speckUnderLayer();
    h.doc.setActiveLayer(h.background());
    h.review.start();
    expect(await h.planned()).toContain(0);
  });

  it("leaves a cell alone that a layer above covers", async () => {
    const h = speckUnderLayer();
    // The layer above shows black over the speck.
    h.doc.execute(enhanceCommand([{ index: 0, from: 0, to: BLACK }]));
    h.doc.setActiveLayer(h.background());
    h.review.start();
    expect(await h.planned()).not.toContain(0);
  });
});
