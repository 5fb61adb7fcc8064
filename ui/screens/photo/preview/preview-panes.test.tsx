// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { SHELL_TABLE_EN } from "../../../shell/boot";
import { testCore } from "../../../shell/tabs/testing/core";
import { PORTRAIT_TEXT_EN } from "../portrait/portrait.en";
import { PreviewPanes } from "./PreviewPanes";
import type { PhotoStep } from "../settings/state";

/** The previews area's width as the layout gives it, and the observers told when it changes. */
let areaWidth = 0;
const observers: (() => void)[] = [];

beforeEach(() => {
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(private readonly changed: () => void) {}
      observe() {
        observers.push(this.changed);
      }
      disconnect() {}
    },
  );
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => areaWidth);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  observers.length = 0;
});

function renderPanes(step: PhotoStep, width: number) {
  areaWidth = width;
  const { wrap } = testCore({ texts: [SHELL_TABLE_EN] });
  const panes = (s: PhotoStep) => wrap(<PreviewPanes step={s} photo={<p>the picture</p>} chart={<p>the chart</p>} />);
  const view = render(panes(step));
  const shown = () =>
    [...document.querySelectorAll<HTMLElement>("[data-pane]")].filter((p) => !p.hidden).map((p) => p.dataset.pane);
  return {
    shown,
    step: (s: PhotoStep) => view.rerender(panes(s)),
    mode: () => document.querySelector<HTMLElement>("[data-mode]")?.dataset.mode,
  };
}

it("stands both panes together in a wide area, without the switch", () => {
  const { shown, mode } = renderPanes("crop", 900);
  expect(mode()).toBe("both");
  expect(shown()).toEqual(["photo", "chart"]);
  expect(screen.queryByRole("radiogroup", { name: "Show" })).toBeNull();
});

it("shows one pane in a narrow area: the step's own, or the one chosen with Show", () => {
  const { shown, step, mode } = renderPanes("crop", 500);
  expect(mode()).toBe("switch");
  expect(shown()).toEqual(["photo"]);
  fireEvent.click(screen.getByRole("radio", { name: "Chart preview" }));
  expect(shown()).toEqual(["chart"]);
  step("size");
  expect(shown()).toEqual(["chart"]);
  step("crop");
  expect(shown()).toEqual(["photo"]);
});

it("measures again as the area resizes", () => {
  const { mode } = renderPanes("size", 900);
  areaWidth = 599;
  act(() => observers.forEach((changed) => changed()));
  expect(mode()).toBe("switch");
  areaWidth = 600;
  act(() => observers.forEach((changed) => changed()));
  expect(mode()).toBe("both");
});

it("shows a portrait's one pane, chosen with Original or stitch preview, however wide the area", () => {
  areaWidth = 1600;
  const { wrap } = testCore({ texts: [SHELL_TABLE_EN, PORTRAIT_TEXT_EN] });
  const chosen: string[] = [];
  const panes = (shown: "photo" | "chart") =>
    wrap(
      <PreviewPanes
        step="prepare"
        photo={<p>the picture</p>}
        chart={<p>the chart</p>}
        portrait={{ shown, onShown: (pane) => chosen.push(pane) }}
      />,
    );
  const view = render(panes("chart"));
  const visible = () =>
    [...document.querySelectorAll<HTMLElement>("[data-pane]")].filter((p) => !p.hidden).map((p) => p.dataset.pane);
  expect(visible()).toEqual(["chart"]);
  screen.getByRole("radiogroup", { name: "Original or stitch preview" });
  fireEvent.click(screen.getByRole("radio", { name: "Original" }));
  expect(chosen).toEqual(["photo"]);
  view.rerender(panes("photo"));
  expect(visible()).toEqual(["photo"]);
  expect(screen.getByRole("region", { name: "Original" })).toBeTruthy();
});
