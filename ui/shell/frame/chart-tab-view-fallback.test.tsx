// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { chartTab, testCore } from "../tabs/testing/core";
import { ChartTabView } from "./ChartTabView";
import { FRAME_TEXT_EN } from "./text.en";

// The editor's host cannot be loaded; the view-only preview stands in with
// a canvas of its label (the live renderer needs a real canvas).
vi.mock("./EditorHost", () => {
  throw new Error("the editor's chunk is missing");
});
vi.mock("./ChartPreview", () => ({
  ChartPreview: ({ label }: { readonly label: string }) => <canvas role="img" aria-label={label} />,
}));

afterEach(cleanup);

describe("a chart tab whose editor cannot be loaded", () => {
  it("reads as opening until the preview is in, then draws the chart view only", async () => {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 8, rows: 6 }));
    const tab = chartTab("c1", { name: "Owl", doc, loading: null });
    const { wrap } = testCore({ tabs: [tab], activeId: "c1", texts: [FRAME_TEXT_EN] });
    render(
      wrap(
        <ChartTabView
          tab={tab}
          active
          StatusItems={() => null}
          PiecePanel={() => null}
          FinishedPreview={() => null}
          FinishedPreviewToggle={() => null}
          editorShare={() => ({}) as never}
        />,
      ),
    );

    expect(screen.getByRole("status").textContent).toContain("Opening Owl…");
    const preview = await screen.findByRole("img");
    expect(preview.getAttribute("aria-label")).toBe(FRAME_TEXT_EN["shell.chart.viewOnly"]!.replace("{name}", "Owl"));
    expect(screen.queryByText("Opening Owl…")).toBeNull();
  });
});
