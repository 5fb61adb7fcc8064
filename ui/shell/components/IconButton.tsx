import { forwardRef, useRef, type ButtonHTMLAttributes, type MouseEvent, type PointerEvent } from "react";
import { stripMnemonic } from "../commands/mnemonic";
import { cx } from "./classes";
import { useTooltip, type TooltipContent } from "./contexts";
import { Icon } from "./Icon";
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
  readonly size?: "md" | "sm";
  readonly pressed?: boolean;
}

/** A button that shows only its icon, with its label, hint and shortcut in the window's tooltip. */
export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { icon, label, shortcut, ariaShortcut, hint, size = "md", pressed, className, type = "button", onClick, ...rest },
  ref,
) {
  const tooltip = useTooltip();
  const name = stripMnemonic(label);
  const content: TooltipContent = { label: name, hint, shortcut };
  const swallowClick = useRef(false);
  const own = (event: { currentTarget: HTMLButtonElement }) => event.currentTarget;
  return (
    <button
      ref={ref}
      type={type}
      aria-label={name}
      aria-keyshortcuts={ariaShortcut}
      aria-pressed={pressed}
      className={cx("vq-icon-button", `vq-icon-button--${size}`, className)}
      onPointerEnter={(e: PointerEvent<HTMLButtonElement>) => e.pointerType !== "touch" && tooltip?.pointerEnter(own(e), content, e.pointerType)}
      onPointerLeave={(e: PointerEvent<HTMLButtonElement>) => tooltip?.pointerLeave(own(e))}
      onPointerDown={(e: PointerEvent<HTMLButtonElement>) => {
        if (e.pointerType === "touch") tooltip?.touchStart(own(e), content, e.clientX, e.clientY);
        else tooltip?.hide(own(e));
      }}
      onPointerMove={(e: PointerEvent<HTMLButtonElement>) => e.pointerType === "touch" && tooltip?.touchMove(e.clientX, e.clientY)}
      onPointerUp={(e: PointerEvent<HTMLButtonElement>) => {
        if (e.pointerType === "touch") swallowClick.current = tooltip?.touchEnd() ?? false;
      }}
      onFocus={(e) => {
        if (e.currentTarget.matches(":focus-visible")) tooltip?.focus(own(e), content);
      }}
      onBlur={(e) => tooltip?.hide(own(e))}
      onClick={(e: MouseEvent<HTMLButtonElement>) => {
        if (swallowClick.current) {
          swallowClick.current = false;
          e.preventDefault();
          return;
        }
        onClick?.(e);
      }}
      {...rest}
    >
      <Icon name={icon} strokeWidth={size === "sm" ? 2 : 1.75} />
    </button>
  );
});
