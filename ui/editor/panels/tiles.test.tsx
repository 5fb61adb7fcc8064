// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Tiles } from "./Tiles";

afterEach(cleanup);

describe("tiles", () => {
  it.each(["Enter", " "])("%j on the focused tile chooses it, as a click does; not while disabled", (key) => {
    const onChoose = vi.fn();
    const tiles = [
      { value: "rows", label: "Row by row" },
      { value: "sideToSide", label: "Side to side" },
    ] as const;
    const { rerender } = render(
      <Tiles label="Work it" tiles={tiles} value={null} suggested="rows" disabled={false} onChoose={onChoose} />,
    );
    const side = screen.getByRole("radio", { name: "Side to side" });
    expect(fireEvent.keyDown(side, { key })).toBe(false);
    expect(onChoose).toHaveBeenCalledWith("sideToSide");
    rerender(<Tiles label="Work it" tiles={tiles} value={null} suggested="rows" disabled onChoose={onChoose} />);
    fireEvent.keyDown(screen.getByRole("radio", { name: "Row by row" }), { key });
    expect(onChoose).toHaveBeenCalledTimes(1);
  });
});
