import { describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../base/services/errors";
import type { AiGroup, AiPrompt, RgbaPicture } from "../../base/services/types";
import { rectMask, type CellMask } from "../../document";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { setToolOption } from "../tools/options";

// A 10 × 8 chart is drawn 102 pixels a cell; the thing is the 3 × 3 block at (2, 2).
const STEP = 102;
const inThing = (x: number, y: number) => x >= 2 * STEP && x < 5 * STEP && y >= 2 * STEP && y < 5 * STEP;

function fakeAi() {
  const log: string[] = [];
  const prompts: AiPrompt[] = [];
  const failures: AiToolError[] = [];
  let job = 0;
  let size = { width: 0, height: 0 };
  const ai = {
    claim: () => {
      log.push("claim");
      return { release: async () => void log.push("release") };
    },
    selectPrepare: (picture: RgbaPicture) => {
      log.push("prepare");
      size = picture;
      return { job: ++job, done: Promise.resolve() };
    },
    selectMask: vi.fn(async (_picture: number, prompt: AiPrompt) => {
      prompts.push(prompt);
      const failure = failures.shift();
      if (failure) throw failure;
      const data = new Uint8Array(size.width * size.height);
      const hit = prompt.points.some((p) => inThing(p.x, p.y));
      for (let y = 0; y < size.height; y++)
        for (let x = 0; x < size.width; x++) data[y * size.width + x] = hit && inThing(x, y) ? 255 : 0;
      return { mask: { width: size.width, height: size.height, data }, score: 1 };
    }),
    cancel: (n: number) => void log.push(`cancel ${n}`),
  } as unknown as AiGroup;
  return { ai, log, prompts, failures };
}

async function thingEditor(uiMode: "simple" | "advanced" = "advanced") {
  const fake = fakeAi();
  const h = editorHarness({ cols: 10, rows: 8, props: { smartSelect: { tools: fake.ai }, uiMode } });
  h.ctl.core.store.set({ tool: "select" });
  setToolOption(h.ctl.core, { option: "selectShape", value: "thing" });
  await vi.waitFor(() => expect(h.ctl.core.ui.thingStatus).toBe("ready"));
  return { ...h, ...fake, pointer: pointerDriver(h.ctl) };
}

const box = (col: number, row: number, cols: number, rows: number): CellMask =>
  rectMask({ col, row, cols, rows }, 10, 8);
const cellsOf = (mask: CellMask | undefined) => {
  const out: string[] = [];
  if (mask)
    for (let r = 0; r < mask.rows; r++)
      for (let c = 0; c < mask.cols; c++) if (mask.mask[r * mask.cols + c]) out.push(`${mask.col + c},${mask.row + r}`);
  return out.sort();
};

describe('the select shape "A thing"', () => {
  it("is offered only where the host gives Smart Select", () => {
    const h = editorHarness();
    setToolOption(h.ctl.core, { option: "selectShape", value: "thing" });
    expect(h.ctl.core.ui.selectShape).toBe("box");
  });

  it.each([
    ["new", undefined, cellsOf(box(2, 2, 3, 3))],
    ["add", box(0, 0, 1, 1), ["0,0", ...cellsOf(box(2, 2, 3, 3))].sort()],
    ["remove", box(2, 2, 1, 3), []],
  ] as const)("a click in mode %s selects the thing under it", async (mode, before, after) => {
    const { ctl, doc, pointer } = await thingEditor();
    doc.setSelection(before);
    setToolOption(ctl.core, { option: "selectMode", value: mode });
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(cellsOf(doc.selection)).toEqual(after));
  });

  it("refines the same thing with a further click in mode new, and starts afresh after a selection by hand", async () => {
    const { doc, pointer, prompts } = await thingEditor();
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(doc.selection).toBeDefined());
    pointer.press(8, 6);
    pointer.release();
    await vi.waitFor(() => expect(prompts).toHaveLength(2));
    expect(prompts[1].points).toHaveLength(2);
    await vi.waitFor(() => expect(cellsOf(doc.selection)).toEqual(cellsOf(box(2, 2, 3, 3))));
    doc.setSelection(box(0, 0, 1, 1));
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(prompts).toHaveLength(3));
    expect(prompts[2].points).toHaveLength(1);
  });

  it('prepares again and retries once when the host answers "invalid", and is unavailable after a second refusal', async () => {
    const { ctl, doc, pointer, log, failures } = await thingEditor();
    failures.push(new AiToolError("invalid", "no such picture"));
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(cellsOf(doc.selection)).toEqual(cellsOf(box(2, 2, 3, 3))));
    expect(log.filter((l) => l === "prepare")).toHaveLength(2);
    doc.setSelection(undefined);
    failures.push(new AiToolError("invalid", "no such picture"), new AiToolError("invalid", "still none"));
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(ctl.core.ui.thingStatus).toBe("unavailable"));
    expect(doc.selection).toBeUndefined();
  });

  it("drops an answer when the selection changed while it was asked for", async () => {
    const { doc, pointer, ai } = await thingEditor();
    let answer: () => void = () => {};
    const asked = vi.mocked(ai.selectMask).getMockImplementation()!;
    vi.mocked(ai.selectMask).mockImplementationOnce(
      (picture, prompt) => new Promise((resolve) => (answer = () => resolve(asked(picture, prompt)))),
    );
    pointer.press(3, 3);
    pointer.release();
    await vi.waitFor(() => expect(ai.selectMask).toHaveBeenCalled());
    doc.setSelection(box(7, 7, 1, 1));
    answer();
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(cellsOf(doc.selection)).toEqual(["7,7"]);
  });

  it("previews the hovered thing and clears the preview when the pointer leaves", async () => {
    const { ctl, renderer, pointer } = await thingEditor();
    const preview = () => renderer.named("setSelectionPreview").at(-1)?.args[0];
    pointer.hover(3, 4);
    await vi.waitFor(() => expect(preview()).toMatchObject({ bounds: { col: 2, row: 2, cols: 3, rows: 3 } }));
    pointer.sink.hoverEnd();
    expect(preview()).toBeNull();
    expect(ctl.core.ui.thingStatus).toBe("ready");
  });

  it("gives the models back when the shape is left and when the editor disconnects", async () => {
    const first = await thingEditor();
    setToolOption(first.ctl.core, { option: "selectShape", value: "box" });
    await Promise.resolve();
    expect(first.log).toEqual(["claim", "prepare", "release"]);
    expect(first.ctl.core.ui.thingStatus).toBe("off");
    const second = await thingEditor();
    second.ctl.disconnect();
    await Promise.resolve();
    expect(second.log).toEqual(["claim", "prepare", "release"]);
  });
});
