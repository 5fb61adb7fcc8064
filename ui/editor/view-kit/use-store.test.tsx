// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { Profiler, memo, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ChartDocument, createPattern, setCells, type PaletteKey } from "../../document";
import { useDocumentRevision } from "./use-store";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

/** A view of the document's revision, with every revision it was drawn with. */
function mount() {
  const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 10, rows: 4 }));
  const drawn: number[] = [];
  function Revision() {
    drawn.push(useDocumentRevision(doc));
    return null;
  }
  render(<Revision />);
  drawn.length = 0;
  const paint = (cell: number) => act(() => void doc.execute(setCells([cell], 1 as PaletteKey)));
  const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
  return { doc, drawn, paint, wait };
}

describe("the document revision views draw with", () => {
  it("follows each change outside a transaction at once", () => {
    const { doc, drawn, paint } = mount();
    paint(0);
    paint(1);
    expect(drawn).toEqual([doc.revision - 1, doc.revision]);
  });

  it("draws a short stroke once, at its end, and a long one every 200 ms on the way", () => {
    const { doc, drawn, paint, wait } = mount();
    act(() => doc.beginTransaction("Draw", "setCells"));
    paint(0);
    wait(150);
    paint(1);
    expect(drawn).toEqual([]);
    act(() => void doc.commit());
    expect(drawn).toEqual([doc.revision]);
    wait(500);
    expect(drawn).toHaveLength(1);

    drawn.length = 0;
    act(() => doc.beginTransaction("Draw", "setCells"));
    for (let cell = 2; cell < 10; cell++) {
      paint(cell);
      wait(60);
    }
    // 480 ms of moves: drawn at 200 and 400 ms, then at the end.
    expect(drawn).toHaveLength(2);
    act(() => void doc.commit());
    expect(drawn).toHaveLength(3);
    expect(drawn.at(-1)).toBe(doc.revision);
  });

  it("leaves the views as drawn after a short stroke that wrote nothing, and draws one that was taken back", () => {
    const { doc, drawn, paint, wait } = mount();
    const stroke = (end: () => void, cells: number[], ms = 0) => {
      drawn.length = 0;
      act(() => doc.beginTransaction("Draw", "setCells"));
      for (const cell of cells) paint(cell);
      wait(ms);
      act(end);
      return [...drawn];
    };
    expect(stroke(() => void doc.commit(), [])).toEqual([]);
    expect(stroke(() => doc.cancel(), [])).toEqual([]);
    // Drawn while open, so drawn again when it closes.
    expect(stroke(() => void doc.commit(), [], 250)).toHaveLength(2);
    expect(stroke(() => doc.cancel(), [3])).toEqual([doc.revision]);
    wait(500);
    expect(drawn).toHaveLength(1);
  });

  it("draws the views of one document in one pass at each turn, and keeps drawing those left when one goes", () => {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 10, rows: 4 }));
    const drawn = { a: [] as number[], b: [] as number[] };
    let passes = 0;
    let hideB: () => void = () => undefined;
    const View = memo(function View({ name }: { readonly name: "a" | "b" }) {
      drawn[name].push(useDocumentRevision(doc));
      return null;
    });
    function Views() {
      const [showB, setShowB] = useState(true);
      hideB = () => setShowB(false);
      return (
        <Profiler id="views" onRender={() => passes++}>
          <View name="a" />
          {showB && <View name="b" />}
        </Profiler>
      );
    }
    render(<Views />);
    const paint = (cell: number) => act(() => void doc.execute(setCells([cell], 1 as PaletteKey)));
    const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
    drawn.a.length = drawn.b.length = passes = 0;

    act(() => doc.beginTransaction("Draw", "setCells"));
    paint(0);
    // One timer waits for all the views: they are drawn in one task, so in one pass.
    expect(vi.getTimerCount()).toBe(1);
    wait(200);
    expect([drawn.a, drawn.b, passes]).toEqual([[doc.revision], [doc.revision], 1]);
    act(() => hideB());
    paint(1);
    wait(200);
    act(() => void doc.commit());
    expect(drawn.a).toEqual([doc.revision - 2, doc.revision - 1, doc.revision]);
    expect(drawn.b).toHaveLength(1);
  });
});
