// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { MoneyField } from "./MoneyField";

afterEach(cleanup);

function field(currency: string, amount: number | null) {
  const commits: (number | null)[] = [];
  render(
    <MoneyField
      label="Price per skein"
      currency={currency}
      amount={amount}
      disabled={false}
      onCommit={(value) => commits.push(value)}
      invalidHint="Type an amount from 0 to 1,000,000."
    />,
  );
  const input = screen.getByLabelText("Price per skein") as HTMLInputElement;
  const type = (text: string, how: "enter" | "leave" = "enter") => {
    fireEvent.change(input, { target: { value: text } });
    if (how === "enter") fireEvent.keyDown(input, { key: "Enter" });
    else fireEvent.blur(input);
  };
  return { input, commits, type };
}

describe("the money field", () => {
  it("shows the narrow symbol and the amount with the currency's digits", () => {
    const { input } = field("USD", 4.5);
    expect(input.value).toBe("4.50");
    expect(screen.getByText("$")).toBeTruthy();
  });

  it("clears the amount for empty text, and does nothing for empty text without one", () => {
    const priced = field("USD", 4.5);
    priced.type("  ", "leave");
    expect(priced.commits).toEqual([null]);
    cleanup();
    const unpriced = field("USD", null);
    unpriced.type("");
    expect(unpriced.commits).toEqual([]);
  });

  it.each(["abc", "-3", "1000001"])("marks %j invalid and changes nothing", (text) => {
    const { input, commits, type } = field("USD", 4.5);
    type(text);
    expect(commits).toEqual([]);
    expect(input.getAttribute("aria-invalid")).toBe("true");
    expect(screen.getByText("Type an amount from 0 to 1,000,000.")).toBeTruthy();
    type("4.50");
    expect(input.getAttribute("aria-invalid")).toBeNull();
  });

  it.each([
    ["USD", "12,345", 12.35, "12.35"],
    ["JPY", "12,345", 12, "12"],
  ])("rounds %s %j from the typed decimal to %d", (currency, text, amount, shown) => {
    const { input, commits, type } = field(currency, null);
    type(text, "leave");
    expect(commits).toEqual([amount]);
    expect(input.value).toBe(shown);
  });

  it("commits nothing when the rounded amount is the one it holds", () => {
    const { commits, type } = field("USD", 12.35);
    type("12.349");
    expect(commits).toEqual([]);
  });
});
