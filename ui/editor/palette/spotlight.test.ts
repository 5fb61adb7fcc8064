import type { Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { editorHarness } from "../testing/harness";
import { setSpotlightColor } from "./spotlight";

const LIME: Rgb = { r: 163, g: 230, b: 20 };
const NAVY: Rgb = { r: 20, g: 30, b: 90 };

/** An editor whose host keeps the spotlight colour setting, as the application does. */
function withSetting(value: Rgb | null) {
  const written: (Rgb | null)[] = [];
  const h = editorHarness({ props: { spotlightColor: { value, onChange: (rgb) => written.push(rgb) } } });
  const lastSpotlight = () => h.renderer.named("setSpotlight").at(-1)?.args[0];
  const hostBrings = (next: Rgb | null) =>
    h.ctl.setProps({ ...h.ctl.props, spotlightColor: { value: next, onChange: (rgb) => written.push(rgb) } });
  return { h, written, lastSpotlight, hostBrings };
}

describe("the spotlight colour", () => {
  it("draws the spotlit colour in the setting's colour, and in its own without one", () => {
    const set = withSetting(NAVY);
    set.h.ctl.store.set({ spotlightOn: true });
    expect(set.lastSpotlight()).toEqual({ key: 1, rgb: NAVY });
    const own = withSetting(null);
    own.h.ctl.store.set({ spotlightOn: true });
    expect(own.lastSpotlight()).toEqual({ key: 1 });
  });

  it("takes a colour chosen here at once and writes it to the setting; choosing the own colour clears both", () => {
    const { h, written, lastSpotlight } = withSetting(NAVY);
    h.ctl.store.set({ spotlightOn: true });
    setSpotlightColor(h.ctl.core, LIME);
    expect(lastSpotlight()).toEqual({ key: 1, rgb: LIME });
    setSpotlightColor(h.ctl.core, null);
    expect(lastSpotlight()).toEqual({ key: 1 });
    expect(written).toEqual([LIME, null]);
  });

  it("keeps its own choice while the host brings the same setting, and gives it up for a different one", () => {
    const { h, lastSpotlight, hostBrings } = withSetting(null);
    h.ctl.store.set({ spotlightOn: true });
    setSpotlightColor(h.ctl.core, LIME);
    hostBrings({ ...LIME });
    expect(h.ctl.core.spotlightColor).toEqual(LIME);
    hostBrings(NAVY);
    expect(h.ctl.store.get().spotlightColorOverride).toBeNull();
    expect(lastSpotlight()).toEqual({ key: 1, rgb: NAVY });
  });

  it("follows the setting changed from elsewhere while no colour was chosen here", () => {
    const { h, lastSpotlight, hostBrings } = withSetting(null);
    h.ctl.store.set({ spotlightOn: true });
    hostBrings(NAVY);
    expect(lastSpotlight()).toEqual({ key: 1, rgb: NAVY });
  });

  it("works without a setting from the host, in this editor alone", () => {
    const h = editorHarness();
    h.ctl.store.set({ spotlightOn: true });
    setSpotlightColor(h.ctl.core, LIME);
    expect(h.renderer.named("setSpotlight").at(-1)?.args[0]).toEqual({ key: 1, rgb: LIME });
  });
});
