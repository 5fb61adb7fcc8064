import type { KeyboardEvent, ReactNode } from "react";
import { Icon } from "../../shell/components";

export interface Tile<V> {
  readonly value: V;
  readonly label: string;
  readonly icon?: string;
  /** A small drawing shown in place of an icon. */
  readonly picture?: ReactNode;
  readonly badge?: string;
}

/** A radio group of tiles: arrows move and choose at once, wrapping; the chosen (else suggested) tile is the tab stop. */
export function Tiles<V extends string | boolean>(props: {
  label: string;
  tiles: readonly Tile<V>[];
  value: V | null;
  suggested: V;
  disabled: boolean;
  onChoose: (value: V) => void;
  suggestedLabel?: string;
}) {
  const stop = props.value ?? props.suggested;
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>, index: number) => {
    // Enter and Space choose the tile that has the focus, as a click does.
    if ((event.key === "Enter" || event.key === " ") && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      const tile = props.tiles[index];
      if (tile && !props.disabled) props.onChoose(tile.value);
      return;
    }
    const by =
      event.key === "ArrowRight" || event.key === "ArrowDown"
        ? 1
        : event.key === "ArrowLeft" || event.key === "ArrowUp"
          ? -1
          : 0;
    if (by === 0 || props.disabled) return;
    event.preventDefault();
    const next = (index + by + props.tiles.length) % props.tiles.length;
    const buttons = event.currentTarget.parentElement?.querySelectorAll<HTMLElement>("[role=radio]");
    buttons?.[next]?.focus();
    const tile = props.tiles[next];
    if (tile) props.onChoose(tile.value);
  };
  return (
    <div className="vqe-tiles" role="radiogroup" aria-label={props.label}>
      {props.tiles.map((tile, i) => (
        <div
          key={String(tile.value)}
          role="radio"
          className="vqe-tiles__tile"
          aria-checked={tile.value === props.value}
          aria-disabled={props.disabled || undefined}
          aria-label={tile.badge ? `${tile.label} — ${tile.badge}` : tile.label}
          data-suggested={props.value === null && tile.value === props.suggested ? "" : undefined}
          tabIndex={tile.value === stop ? 0 : -1}
          onKeyDown={(event) => onKeyDown(event, i)}
          onClick={() => !props.disabled && props.onChoose(tile.value)}
        >
          {tile.picture ?? (tile.icon ? <Icon name={tile.icon} /> : null)}
          <span>{tile.label}</span>
          {tile.badge ? <small>{tile.badge}</small> : null}
          {props.value === null && tile.value === props.suggested && props.suggestedLabel ? (
            <small>{props.suggestedLabel}</small>
          ) : null}
        </div>
      ))}
    </div>
  );
}
