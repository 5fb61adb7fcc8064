import { forwardRef, type ButtonHTMLAttributes } from "react";
import { stripMnemonic } from "../commands";
import { cx } from "./classes";
import type { TooltipContent } from "./contexts";
import { Icon } from "./Icon";
import { useTooltipAnchor } from "./tooltip-anchor";
import "./button.css";

export interface IconButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "children"> {
  readonly icon: string;
  /** The accessible name; an "&" mnemonic marker is removed. */
  readonly label: string;
  /** Shown in the tooltip's key cap. */
  readonly shortcut?: string;
  /** Announced as the keyboard shortcut (ARIA form). */
  readonly ariaShortcut?: string;
  readonly hint?: string;
  /**
   * Why the button cannot be used now. It is then marked disabled but stays
   * hoverable and focusable, so that its tooltip can say why; clicks do nothing.
   */
  readonly disabledReason?: string | null;
  readonly size?: "md" | "sm";
  readonly pressed?: boolean;
}

/** A button that shows only its icon, with its label, hint and shortcut in the window's tooltip. */
export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  {
    icon,
    label,
    shortcut,
    ariaShortcut,
    hint,
    disabledReason,
    size = "md",
    pressed,
    className,
    type = "button",
    onClick,
    ...rest
  },
  ref,
) {
  const name = stripMnemonic(label);
  const unavailable = disabledReason != null;
  const content: TooltipContent = { label: name, hint: unavailable ? disabledReason : hint, shortcut };
  const anchor = useTooltipAnchor<HTMLButtonElement>(content, unavailable ? undefined : onClick);
  return (
    <button
      ref={ref}
      type={type}
      aria-label={name}
      aria-keyshortcuts={ariaShortcut}
      aria-pressed={pressed}
      aria-disabled={unavailable ? true : undefined}
      className={cx("vq-icon-button", `vq-icon-button--${size}`, className)}
      {...anchor}
      {...rest}
    >
      <Icon name={icon} strokeWidth={size === "sm" ? 2 : 1.75} />
    </button>
  );
});
