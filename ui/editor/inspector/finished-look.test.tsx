// @vitest-environment jsdom
import type { Craft } from "../../base/vocabulary";
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { readFinishedLook, setFinishedLook } from "../../print";
import { finishedDisplayOf } from "../display/finished";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";

beforeAll(stubMeasuring);
afterEach(cleanup);

/** The editor of a chart of `craft`, switched into the finished look from the canvas's view switch. */
function finishedEditor(craft: Craft, finishedRedesign: boolean) {
  const mounted = mountEditor({ craft, props: { finishedRedesign } });
  const views = screen.getByRole("radiogroup", { name: "Show" });
  act(() => fireEvent.click(views.querySelector("[role=radio]:last-child")!));
  return mounted;
}

const edgeNames = () =>
  screen.queryByRole("radiogroup", { name: "Edges" })
    ? [...screen.getByRole("radiogroup", { name: "Edges" }).querySelectorAll("[role=radio]")].map((b) => b.textContent)
    : null;

describe("the finished-look panel", () => {
  it.each<[Craft, boolean, string[] | null, boolean]>([
    ["crossStitch", true, ["Plain", "Hoop"], true],
    ["graphghan", true, ["Plain", "Border", "Fringe"], true],
    ["beadLoom", true, null, true],
    // while the redesign is off the piece shows plain and flat, so nothing offers edges or drape
    ["graphghan", false, null, false],
  ])("for %s with the redesign %s offers edges %j and the fabric toggle: %s", (craft, redesign, edges, fabric) => {
    finishedEditor(craft, redesign);
    expect(screen.getByText("How the piece looks when it is made")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Finished look" })).toBeTruthy();
    expect(edgeNames()).toEqual(edges);
    expect(screen.queryByRole("switch", { name: "Drapes like fabric" }) !== null).toBe(fabric);
  });

  it("names the row stitch of a chart worked in one stitch", () => {
    finishedEditor("graphghan", true);
    expect(screen.getByText("Worked in single crochet")).toBeTruthy();
  });

  it("makes each change one undo step, and choosing the same edge again none", () => {
    const { doc } = finishedEditor("graphghan", true);
    const steps = () => doc.history.position;
    const before = steps();
    act(() => fireEvent.click(screen.getByRole("radio", { name: "Border" })));
    act(() => fireEvent.click(screen.getByRole("radio", { name: "Border" })));
    expect(readFinishedLook(doc.pattern).edge).toBe("border");
    expect(steps()).toBe(before + 1);
    expect(doc.history.entries.at(-1)?.label).toBe("Changed the finished edges");
    // the border's rows show with it
    expect(screen.getByRole("radiogroup", { name: "Border color" })).toBeTruthy();
    act(() => fireEvent.click(screen.getByRole("radio", { name: "3 rounds" })));
    expect(readFinishedLook(doc.pattern).rounds).toBe(3);
    expect(steps()).toBe(before + 2);
    act(() => doc.undo());
    act(() => doc.undo());
    expect(readFinishedLook(doc.pattern).edge).toBe("plain");
    expect(screen.queryByRole("radiogroup", { name: "Border color" })).toBeNull();
  });
});

describe("the finished look's display values", () => {
  it("show the record's edge and drape only with the redesign", () => {
    const doc = new ChartDocument(createPattern({ craft: "graphghan", cols: 4, rows: 4, title: "Owl" }));
    doc.execute(setFinishedLook({ edge: "fringe", fringeLength: "long", fabric: true }, "x"));
    expect(finishedDisplayOf(doc.pattern, false)).toEqual({
      finishedEdge: { kind: "plain" },
      finishedDrape: false,
      fitInsetTop: 0,
    });
    expect(finishedDisplayOf(doc.pattern, true)).toEqual({
      finishedEdge: { kind: "fringe", length: "long" },
      finishedDrape: true,
      fitInsetTop: 60,
    });
  });
});
