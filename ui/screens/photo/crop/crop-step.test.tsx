// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCore } from "../../../shell/tabs/testing/core";
import { CropStep } from "./CropStep";
import type { ThingChoice } from "../pick/thing-picker";
import { CropView } from "./CropView";
import { WHOLE_CROP } from "../settings/crop";
import { initialSettings } from "../settings/state";
import type { SmartSelect } from "../pick/smart-select";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";
import { NO_BACKGROUND } from "../background/testing";

// jsdom draws nothing; the view's own drawing is left out.
beforeEach(() => vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const c2c = { kindId: "c2c", weight: 4 };
const PICTURE = { width: 40, height: 20, turned: { width: 40, height: 20 } };
const part = { x: 0.25, y: 0.1, width: 0.5, height: 0.6 };

function picture(): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = 40;
  canvas.height = 20;
  return canvas;
}

function renderView(crop: typeof part, interactive: boolean) {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
  return render(
    wrap(
      <CropView
        display={picture()}
        rotation={0}
        brightness={0}
        contrast={0}
        crop={crop}
        aspect={null}
        interactive={interactive}
        onCrop={() => {}}
      />,
    ),
  );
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
    const { container } = render(
      wrap(
        <CropStep
          settings={initialSettings(c2c)}
          onSettings={() => {}}
          big={false}
          picture={PICTURE}
          background={NO_BACKGROUND}
        />,
      ),
    );
    const shown = [...container.querySelectorAll(".vq-photo__label")].map((l) => l.textContent);
    expect(shown).toEqual(["Brightness", "Contrast"]);
    expect(screen.getByRole("slider", { name: "Brightness" })).toBeTruthy();
    expect(screen.getByRole("slider", { name: "Contrast" })).toBeTruthy();
  });
});

describe("Just one thing", () => {
  const pickOf = (status: SmartSelect["status"], clicks: number, mask: boolean): SmartSelect =>
    ({
      status,
      clicks,
      mask: mask ? { width: 1, height: 1, data: new Uint8Array([255]) } : null,
      canUndo: clicks > 0,
      canRedo: false,
    }) as SmartSelect;
  const thingOf = (pick: SmartSelect, open: boolean, slow = false): ThingChoice => ({
    pick,
    open,
    adding: true,
    slow,
    onOpen: () => {},
    onClose: () => {},
    onAdding: () => {},
    onStop: () => {},
  });

  it.each([
    ["not offered", null, [], ["Just one thing"]],
    [
      "unavailable",
      thingOf(pickOf("unavailable", 0, false), true),
      ["This isn't available on this computer right now."],
      ["Pick one thing"],
    ],
    [
      "picked with one click, surface open",
      thingOf(pickOf("ready", 1, true), true),
      ["Picked with 1 click. Everything else is left out of the chart.", "Around it", "hold Alt"],
      ["Change what's picked"],
    ],
    [
      "picked with two clicks, surface closed",
      thingOf(pickOf("ready", 2, true), false),
      ["Picked with 2 clicks.", "Change what's picked"],
      ["hold Alt", "Start over"],
    ],
    ["preparing for a moment", thingOf(pickOf("preparing", 0, false), true), [], ["Getting your photo ready"]],
    [
      "preparing for longer",
      thingOf(pickOf("preparing", 0, false), true, true),
      ["Getting your photo ready to pick from…", "Runs on your computer. Your photo isn't sent anywhere.", "Stop"],
      [],
    ],
  ] as const)("%s", (_, thing, shown, hidden) => {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    const settings = thing ? { ...initialSettings(c2c), smartSelect: true } : initialSettings(c2c);
    const { container } = render(
      wrap(
        <CropStep
          settings={settings}
          onSettings={() => {}}
          big={false}
          picture={PICTURE}
          background={NO_BACKGROUND}
          thing={thing}
        />,
      ),
    );
    for (const text of shown) expect(container.textContent).toContain(text);
    for (const text of hidden) expect(container.textContent).not.toContain(text);
    // Around the picked thing: nothing, or a colour from the same chips as the background's.
    if (thing?.pick.mask) expect(screen.getByRole("radiogroup", { name: "Around it" })).toBeTruthy();
    if (thing) expect(container.textContent).not.toContain("Remove the background");
  });

  it("says why a thing could not be picked once the choice fell back, with removing the background shown", () => {
    const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN] });
    const { container } = render(
      wrap(
        <CropStep
          settings={{ ...initialSettings(c2c), removeBackground: true }}
          onSettings={() => {}}
          big={false}
          picture={PICTURE}
          background={NO_BACKGROUND}
          thing={thingOf(pickOf("unavailable", 0, false), false)}
        />,
      ),
    );
    expect(screen.getByRole("radio", { name: /^All of it/ }).getAttribute("aria-checked")).toBe("true");
    expect(container.textContent).toContain("This isn't available on this computer right now.");
    expect(container.textContent).toContain("Remove the background");
  });
});
