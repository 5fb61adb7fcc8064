// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ChartDocument, createPattern } from "../../document";
import { chartTab, testCore } from "../tabs/testing/core";
import { ChartTabView } from "./ChartTabView";
import { FRAME_TEXT_EN } from "./text.en";

// The editor's host arrives when the test lets it: a stand-in that draws
// the editor's focusable canvas and reports its first paint at once.
let arrive: () => void = () => undefined;
const arrived = new Promise<void>((resolve) => (arrive = resolve));
vi.mock("./EditorHost", async () => {
  await arrived;
  return {
    EditorHost: ({ onFirstPaint }: { readonly onFirstPaint: () => void }) => {
      queueMicrotask(onFirstPaint);
      return <canvas tabIndex={0} data-editor="" />;
    },
  };
});

afterEach(cleanup);

describe("a chart tab opened before the editor has loaded", () => {
  it("reads as opening, with nothing to focus, until the editor is in; the first paint told is the editor's", async () => {
    const doc = new ChartDocument(createPattern({ craft: "crossStitch", cols: 8, rows: 6 }));
    const tab = chartTab("c1", { name: "Owl", doc, loading: { startedAt: Date.now(), thumbUrl: null } });
    const { wrap } = testCore({ tabs: [tab], activeId: "c1", texts: [FRAME_TEXT_EN] });
    const traces = vi.spyOn(console, "info").mockImplementation(() => undefined);
    const { container } = render(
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
    expect(container.querySelector('canvas[tabindex="0"]')).toBeNull();
    await act(async () => {
      await Promise.resolve();
    });
    expect(traces).not.toHaveBeenCalled();

    await act(async () => arrive());
    await vi.waitFor(() => expect(container.querySelector("canvas[data-editor]")).not.toBeNull());
    expect(screen.queryByText("Opening Owl…")).toBeNull();
    await vi.waitFor(() => expect(traces).toHaveBeenCalledTimes(1));
    expect(String(traces.mock.calls[0]![0])).toMatch(/^\[shell\] chart painted \d+ ms after its open began$/);
  });
});
