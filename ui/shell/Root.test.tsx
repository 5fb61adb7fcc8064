// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Root } from "./Root";

describe("Root", () => {
  it("names the program in a landmark", () => {
    render(<Root />);
    expect(screen.getByRole("main", { name: "Marrowlace" })).toBeTruthy();
  });
});
