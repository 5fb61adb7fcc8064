import { describe, expect, it } from "vitest";
import { themeById } from "./built-in";
import { contrastRatio, mixOklab } from "./color";
import { checkThemeContrast } from "./contrast";
import { deriveCustomTheme } from "./derive";
import { GUARD_RAIL_TOKENS, THEME_TOKENS } from "./tokens";

const derive = (bg: string, panel: string, accent: string, overrides?: Record<string, unknown>) =>
  deriveCustomTheme({ bg, panel, accent, overrides, id: "mine", name: "Mine" });

describe("deriveCustomTheme", () => {
  it.each([
    [
      "linen's own colours",
      ["#E8DFD0", "#F2ECE1", "#B23A26"],
      "light",
      "linen",
      {
        ink: "#231F17",
        muted: "#5C574E",
        line: "#D4CEC3",
        lineStrong: "#837D74",
        controlFill: "#DFD9CF",
        panelRaised: "#F9F6F1",
        panelSunken: "#E8DFD0",
        accentBg: "#EBD0C2",
        onAccent: "#FCFAF7",
        accentOutline: "#FFFFFF",
        hover: "#231F170F",
        scrim: "#231F1766",
        shadow: "#110F0A24",
        inkInverse: "#F2ECE1",
        focusRing: "#231F17",
        selection: "#B23A262E",
      },
    ],
    [
      "charcoal's own colours",
      ["#171411", "#1F1B17", "#E4694E"],
      "dark",
      "charcoal",
      {
        ink: "#ECE7E1",
        muted: "#AFAAA4",
        panelRaised: "#27231F",
        panelSunken: "#0F0C0A",
        line: "#37332F",
        lineStrong: "#7D7974",
        controlFill: "#2B2723",
        accentBg: "#492D24",
        onAccent: "#000000",
        accentOutline: "#000000",
        scrim: "#0A080699",
        shadow: "#00000066",
      },
    ],
  ])("from %s", (_, [bg, panel, accent], mode, basedOn, expected) => {
    const theme = derive(bg, panel, accent);
    expect(theme).toMatchObject({ schemaVersion: 1, id: "mine", name: "Mine", mode, basedOn });
    expect(theme.tokens).toMatchObject({ bg, panel, accent, ...expected });
    expect(Object.keys(theme.tokens)).toEqual([...THEME_TOKENS]);
    const base = themeById(basedOn)!;
    for (const token of GUARD_RAIL_TOKENS) expect(theme.tokens[token]).toBe(base.tokens[token]);
  });

  it("sinks a white panel on a white background by mixing toward ink", () => {
    const theme = derive("#FFFFFF", "#FFFFFF", "#B23A26");
    expect(theme.mode).toBe("light");
    expect(theme.tokens.panelSunken).toBe(mixOklab("#FFFFFF", theme.tokens.ink, 0.05));
  });

  it("upper-cases its inputs", () => {
    expect(derive("#e8dfd0", "#f2ece1", "#b23a26").tokens).toMatchObject({
      bg: "#E8DFD0",
      panel: "#F2ECE1",
      accent: "#B23A26",
    });
  });

  it.each([
    ["a bright accent on a light panel", "#FAFAFA", "#FFFFFF", "#FFD400"],
    ["a dark accent on a dark panel", "#000000", "#101010", "#202020"],
  ])("keeps text readable for %s", (_, bg, panel, accent) => {
    const theme = derive(bg, panel, accent);
    expect(contrastRatio(theme.tokens.ink, panel)).toBeGreaterThanOrEqual(7);
    expect(contrastRatio(theme.tokens.ink, bg)).toBeGreaterThanOrEqual(4.5);
    expect(contrastRatio(theme.tokens.muted, panel)).toBeGreaterThanOrEqual(4.5);
    expect(
      checkThemeContrast(theme).rows.filter((r) => r.category === "text" && r.foreground === "ink" && !r.pass),
    ).toEqual([]);
  });

  it("ends ink at white on a dark panel where no colour reaches 7:1, and the check says so", () => {
    const theme = derive("#2040A0", "#3050C0", "#FFFFFF");
    expect(theme.mode).toBe("dark");
    expect(theme.tokens.ink).toBe("#FFFFFF");
    expect(checkThemeContrast(theme).message.kind).toBe("text");
  });

  it("takes overrides of ordinary tokens only, with good colours, upper-cased", () => {
    const theme = derive("#E8DFD0", "#F2ECE1", "#B23A26", {
      ink: "#101010",
      hover: "#10101020",
      gridLine: "#FF0000",
      danger: "#FF0000",
      sparkle: "#FF0000",
      muted: "grey",
      line: 7,
      panelRaised: "#abcdef",
    });
    expect(theme.tokens).toMatchObject({
      ink: "#101010",
      hover: "#10101020",
      panelRaised: "#ABCDEF",
      muted: "#5C574E",
      line: "#D4CEC3",
    });
    expect(theme.tokens.gridLine).toBe(themeById("linen")!.tokens.gridLine);
    expect(theme.tokens.danger).toBe(themeById("linen")!.tokens.danger);
    expect("sparkle" in theme.tokens).toBe(false);
  });

  it.each([
    ["bg", ["#E8DFD080", "#F2ECE1", "#B23A26"]],
    ["panel", ["#E8DFD0", "#FFF", "#B23A26"]],
    ["accent", ["#E8DFD0", "#F2ECE1", "red"]],
  ])("refuses a %s that is not an opaque colour", (field, [bg, panel, accent]) => {
    expect(() => derive(bg, panel, accent)).toThrow(`${field} must be an opaque #RRGGBB color`);
  });
});
