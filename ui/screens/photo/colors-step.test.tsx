// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { testCore } from "../../shell/tabs/testing/core";
import { ColorsStep } from "./ColorsStep";
import { initialSettings } from "./state";
import { PHOTO_SCREEN_TEXT_EN } from "./text.en";

afterEach(cleanup);

it("More options shows the names of the blend strength and the tidy size above their controls", () => {
  const { wrap } = testCore({ texts: [PHOTO_SCREEN_TEXT_EN, { "noun.cellsPlural.c2c": "blocks" }] });
  const settings = { ...initialSettings({ kindId: "c2c", weight: 4 }), dither: true, tidy: true };
  render(wrap(<ColorsStep settings={settings} onSettings={() => undefined} chart={null} />));
  fireEvent.click(screen.getByRole("button", { name: "More options" }));
  for (const [name, role] of [
    ["Blend strength", "slider"],
    ["Tidy groups up to", "radiogroup"],
  ] as const) {
    // Shown for the eye; the control itself carries the name for assistive technology.
    expect(screen.getByText(name, { exact: true }).getAttribute("aria-hidden")).toBe("true");
    expect(screen.getByRole(role, { name })).toBeTruthy();
  }
});
