// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChartTab } from "../../../app/manager";
import { createPattern } from "../../../document";
import { CoreProvider, type AppCore } from "../../../shell/core";
import { BUILT_IN_CONFIG, type RemoteConfig } from "../../../shell/remote-config";
import { FinishedPreview } from "./FinishedPreview";
import { setFinishedOpen } from "./open";
import { fakeCore, garmentTab, jacket, pieceTab } from "./testing";

describe("the dock", () => {
  const Observer = globalThis.ResizeObserver;
  beforeAll(() => {
    globalThis.ResizeObserver = class {
      observe() {}
      disconnect() {}
      unobserve() {}
    } as unknown as typeof ResizeObserver;
    // The test page has no canvas: the picture is left unpainted.
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
  });
  beforeEach(() => setFinishedOpen(true));
  afterAll(() => {
    globalThis.ResizeObserver = Observer;
    vi.restoreAllMocks();
    setFinishedOpen(false);
  });
  afterEach(cleanup);

  function renderDock(tab: ChartTab, timelapse: boolean) {
    const config: RemoteConfig = {
      ...BUILT_IN_CONFIG,
      flags: { ...BUILT_IN_CONFIG.flags, timelapse: { ...BUILT_IN_CONFIG.flags.timelapse, enabled: timelapse } },
    };
    const { core: base } = fakeCore({}, [tab]);
    const snapshot = { config, source: "defaults" };
    const remoteConfig = { config, subscribe: () => () => undefined, getSnapshot: () => snapshot };
    const core = { ...base, remoteConfig } as unknown as AppCore;
    return render(
      <CoreProvider core={core}>
        <FinishedPreview tab={tab} active />
      </CoreProvider>,
    );
  }

  it("is not shown beside a chart that is no garment piece", () => {
    const { container } = renderDock(
      pieceTab("c1", createPattern({ craft: "graphghan", cols: 3, rows: 3 }), null),
      true,
    );
    expect(container.innerHTML).toBe("");
  });

  it.each([
    [true, true],
    [false, false],
  ])("with the remote time-lapse group enabled %s shows the video button: %s", (enabled, shown) => {
    renderDock(garmentTab("g1", jacket.charts), enabled);
    expect(screen.getByRole("dialog", { name: "Finished garment" })).toBeTruthy();
    const watch = screen.queryByRole("button", { name: "Watch it come together" });
    expect(watch !== null).toBe(shown);
  });

  it("closes on Escape", () => {
    renderDock(garmentTab("g1", jacket.charts), true);
    fireEvent.keyDown(screen.getByRole("button", { name: "Enlarge" }), { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Finished garment" })).toBeNull();
  });
});
