import { IconButton } from "../components";
import type { ContextMenuEntry } from "../overlays";
import type { ContextMenuOpener } from "./use-context-menu";

export interface MoreMenuButtonProps {
  readonly overlays: ContextMenuOpener;
  readonly label: string;
  readonly getEntries: () => readonly ContextMenuEntry[];
  readonly size?: "md" | "sm";
}

/** An icon button with the ellipsis that opens a menu 4 pixels below its left edge. */
export function MoreMenuButton({ overlays, label, getEntries, size }: MoreMenuButtonProps) {
  return (
    <IconButton
      icon="ellipsis"
      label={label}
      size={size}
      aria-haspopup="menu"
      onClick={(event) => {
        const button = event.currentTarget;
        const box = button.getBoundingClientRect();
        overlays.showContextMenu({ x: box.left, y: box.bottom + 4, entries: getEntries(), label, returnFocus: button });
      }}
    />
  );
}
