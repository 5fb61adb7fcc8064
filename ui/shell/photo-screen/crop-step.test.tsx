// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCore } from "../tabs/testing/core";
import { CropStep } from "./CropStep";
import { CropView } from "./CropView";
import { WHOLE_CROP } from "./crop";
import { initialSettings } from "./state";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";

// jsdom draws nothing; the view's own drawing is left out.
beforeEach(() => vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const c2c = { kindId: "c2c", weight: 4 };
const part = { x: 0.25, y: 0.1, width: 0.5, height: 0.6 };

function picture(): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = 40;
  canvas.height = 20;
  return canvas;
}

function renderView(crop: typeof part, interactive: boolean) {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
  return render(wrap(<CropView display={picture()} rotation={0} brightness={0} contrast={0} crop={crop} aspect={null} interactive={interactive} onCrop={() => {}} />));
}

describe("the crop view", () => {
  it("marks the crop in use where it cannot be moved, and only the frame where it can", () => {
    const { container } = renderView(part, false);
    expect(screen.queryByRole("group", { name: "Crop frame" })).toBeNull();
    const mark = container.querySelector<HTMLElement>(".vq-crop__mark");
    expect(mark?.style).toMatchObject({ left: "25%", top: "10%", width: "50%", height: "60%" });
    cleanup();

    const live = renderView(part, true);
    expect(screen.getByRole("group", { name: "Crop frame" })).toBeTruthy();
    expect(live.container.querySelector(".vq-crop__mark")).toBeNull();
  });

  it("marks nothing when the whole picture is used", () => {
    const { container } = renderView(WHOLE_CROP, false);
    expect(container.querySelector(".vq-crop__mark")).toBeNull();
  });
});

describe("the picture step", () => {
  it("names the brightness and contrast sliders on screen as well as to assistive technology", () => {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    const { container } = render(wrap(<CropStep settings={initialSettings(c2c)} onSettings={() => {}} big={false} picture={{ width: 40, height: 20, turned: { width: 40, height: 20 } }} />));
    const shown = [...container.querySelectorAll(".vq-photo__label")].map((l) => l.textContent);
    expect(shown).toEqual(["Brightness", "Contrast"]);
    expect(screen.getByRole("slider", { name: "Brightness" })).toBeTruthy();
    expect(screen.getByRole("slider", { name: "Contrast" })).toBeTruthy();
  });
});

describe("what the picture step cannot do yet", () => {
  it("shows Just one thing disabled with its reason", () => {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    render(wrap(<CropStep settings={initialSettings(c2c)} onSettings={() => {}} big={false} picture={{ width: 40, height: 20, turned: { width: 40, height: 20 } }} />));
    const thing = screen.getByRole("button", { name: "Just one thing" });
    expect(thing).toHaveProperty("disabled", true);
    expect(document.getElementById(thing.getAttribute("aria-describedby") ?? "")?.textContent).toMatch(/^Not in this build yet: picking out one thing/);
  });
});
