// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { applyUiFont } from "./ui-font";

describe("the interface's font", () => {
  it.each([
    ["the host says there is no system-ui font", { marrowlaceSystemUiFont: false }, "sans-serif"],
    ["the host says nothing (a system with one, or the browser preview)", {}, ""],
    ["the global holds anything but false", { marrowlaceSystemUiFont: "no" }, ""],
  ])("%s: --ui-font is %j", (_, globals, expected) => {
    const root = document.createElement("html");
    applyUiFont(root, Object.assign(Object.create(window), globals) as Window);
    expect(root.style.getPropertyValue("--ui-font")).toBe(expected);
  });
});
