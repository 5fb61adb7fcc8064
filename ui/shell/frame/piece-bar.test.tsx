// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ChartDocument, createPattern, GARMENT_PIECE_KEY, setExtensionsCommand } from "../../document";
import { chartTab, testCore } from "../tabs/testing/core";
import { GarmentPieceBar } from "./GarmentPieceBar";
import { PieceAddHint } from "./PieceAddHint";
import { FRAME_TEXT_EN } from "./text.en";

afterEach(cleanup);

const pieceDoc = (pieceId: string, extra: Record<string, unknown> = {}) => {
  const pattern = createPattern({ craft: "graphghan", cols: 4, rows: 3 });
  return new ChartDocument({
    ...pattern,
    extensions: {
      [GARMENT_PIECE_KEY]: { version: 1, garmentId: "varsity-jacket-mens", size: "M", pieceId, ...extra },
    },
  });
};

/** A garment tab of `count` pieces p0, p1 …, the third one unreadable, shown on p0. */
function garmentTab(count: number) {
  const pieces = Array.from({ length: count }, (_, i) => ({
    key: `p${i}`,
    name: `Piece ${i}`,
    doc: i === 2 ? null : pieceDoc(i === 0 ? "back" : `p${i}`, { zones: {} }),
  }));
  return chartTab("g", { doc: pieces[0].doc, garment: { id: "g", pieces, active: "p0", extensions: {} } });
}

function drawBar(tab: ReturnType<typeof chartTab>, others: ReturnType<typeof chartTab>[] = []) {
  const parts = testCore({ tabs: [tab, ...others], activeId: tab.id, texts: [FRAME_TEXT_EN] });
  const setActivePiece = vi.fn(() => true);
  Object.assign(parts.documents, { setActivePiece });
  render(parts.wrap(<GarmentPieceBar tab={tab} active />));
  return { ...parts, setActivePiece };
}

const pieceButtons = () => screen.getAllByRole("button");

describe("the piece bar of a garment tab", () => {
  it("marks more than 8 pieces, wraps the arrow keys, goes Home and End, and keeps one tab stop", () => {
    const { setActivePiece } = drawBar(garmentTab(9));
    expect(screen.getByRole("navigation", { name: "Pieces of this garment" })).toBeTruthy();
    expect(screen.getByRole("toolbar").hasAttribute("data-many")).toBe(true);
    const buttons = pieceButtons();
    expect(buttons.map((b) => b.tabIndex)).toEqual([0, -1, -1, -1, -1, -1, -1, -1, -1]);
    expect(buttons[0].getAttribute("aria-current")).toBe("page");

    act(() => buttons[0].focus());
    fireEvent.keyDown(buttons[0], { key: "End" });
    expect(setActivePiece).toHaveBeenLastCalledWith("g", "p8");
    expect(document.activeElement).toBe(buttons[8]);
    fireEvent.keyDown(buttons[8], { key: "ArrowRight" });
    expect(setActivePiece).toHaveBeenLastCalledWith("g", "p0");
    fireEvent.keyDown(buttons[0], { key: "ArrowUp" });
    expect(setActivePiece).toHaveBeenLastCalledWith("g", "p8");
    fireEvent.keyDown(buttons[8], { key: "Home" });
    expect(document.activeElement).toBe(buttons[0]);
    expect(pieceButtons().map((b) => b.tabIndex)[0]).toBe(0);
  });

  it("names an unreadable piece, tells of it when chosen and stays, and dots a changed piece", async () => {
    const tab = garmentTab(3);
    const { setActivePiece, overlays } = drawBar(tab);
    expect(screen.queryByText("Piece 2 (can't be read)", { selector: "button" })).toBeTruthy();
    expect(screen.getByRole("toolbar").hasAttribute("data-many")).toBe(false);
    fireEvent.click(pieceButtons()[2]);
    expect(setActivePiece).not.toHaveBeenCalled();
    expect(overlays.getSnapshot().toasts.map((t) => t.message)).toEqual([
      "Piece 2 couldn't be read from this file. The other pieces are fine, and the file still keeps Piece 2 exactly as it was.",
    ]);

    await act(async () => {
      tab.garment!.pieces[1].doc!.execute(setExtensionsCommand("test", "Edit", () => ({ "marrowlace.note": {} })));
      await Promise.resolve();
    });
    expect(screen.getByRole("button", { name: "Piece 1, changed since you last saved" })).toBeTruthy();
  });
});

describe("the piece bar of separate piece charts", () => {
  const setTab = (id: string, pieceId: string) =>
    chartTab(id, { doc: pieceDoc(pieceId, { setId: "s1", pieceName: pieceId }) });

  it.each([
    ["alone in its set", [], []],
    ["beside another of its set", [setTab("b", "sleeve")], ["back", "sleeve"]],
  ])("shows the set's open charts when %s", (_what, others, names) => {
    const { documents } = drawBar(setTab("a", "back"), others);
    expect(screen.queryAllByRole("button").map((b) => b.textContent)).toEqual(names);
    if (names.length === 0) return;
    expect(pieceButtons()[0].getAttribute("aria-current")).toBe("page");
    fireEvent.click(pieceButtons()[1]);
    expect(documents.activate).toHaveBeenCalledWith("b");
  });
});

describe("the piece hint", () => {
  it.each([
    ["Got it", null],
    ["Text and letters", "tool.text"],
    ["Clip art", "edit.clipArt"],
  ])("on a back piece: %s dismisses it for good and runs %s", (label, command) => {
    const tab = chartTab("a", { doc: pieceDoc("back", { zones: { name: {} } }) });
    const { wrap, settings, registry } = testCore({ tabs: [tab], activeId: "a", texts: [FRAME_TEXT_EN] });
    const execute = vi.spyOn(registry, "execute").mockResolvedValue(undefined as never);
    render(wrap(<PieceAddHint tab={tab} active />));
    expect(screen.getByRole("dialog", { name: "Add text, letters or clip art" }).textContent).toContain(
      FRAME_TEXT_EN["pm.hint.body"],
    );
    fireEvent.click(screen.getByRole("button", { name: label }));
    expect(settings.get().dismissedHints).toEqual(["patternMaker:addHint"]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(execute.mock.calls.map(([id]) => id)).toEqual(command ? [command] : []);
  });

  it("is not shown on other pieces", () => {
    const tab = chartTab("a", { doc: pieceDoc("sleeve") });
    const { wrap } = testCore({ tabs: [tab], activeId: "a", texts: [FRAME_TEXT_EN] });
    render(wrap(<PieceAddHint tab={tab} active />));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
