import { useRef, type MouseEvent, type PointerEvent } from "react";
import { useTooltip, type TooltipContent } from "./contexts";

type Handler<E> = (event: E) => void;

export interface TooltipAnchorProps<T extends HTMLElement> {
  readonly onPointerEnter: Handler<PointerEvent<T>>;
  readonly onPointerLeave: Handler<PointerEvent<T>>;
  readonly onPointerDown: Handler<PointerEvent<T>>;
  readonly onPointerMove: Handler<PointerEvent<T>>;
  readonly onPointerUp: Handler<PointerEvent<T>>;
  readonly onFocus: Handler<{ currentTarget: T }>;
  readonly onBlur: Handler<{ currentTarget: T }>;
  readonly onClick: Handler<MouseEvent<T>>;
}

/**
 * The event handlers that make a control the anchor of the window's tooltip:
 * shown on hover, keyboard focus and a long touch press (whose click is
 * swallowed), hidden on leave, press and blur. `onClick` is called for every
 * other click.
 */
export function useTooltipAnchor<T extends HTMLElement>(
  content: TooltipContent,
  onClick?: Handler<MouseEvent<T>>,
): TooltipAnchorProps<T> {
  const tooltip = useTooltip();
  const swallowClick = useRef(false);
  const own = (event: { currentTarget: HTMLElement }) => event.currentTarget;
  return {
    onPointerEnter: (e) => e.pointerType !== "touch" && tooltip?.pointerEnter(own(e), content, e.pointerType),
    onPointerLeave: (e) => tooltip?.pointerLeave(own(e)),
    onPointerDown: (e) => {
      if (e.pointerType === "touch") tooltip?.touchStart(own(e), content, e.clientX, e.clientY);
      else tooltip?.hide(own(e));
    },
    onPointerMove: (e) => e.pointerType === "touch" && tooltip?.touchMove(e.clientX, e.clientY),
    onPointerUp: (e) => {
      if (e.pointerType === "touch") swallowClick.current = tooltip?.touchEnd() ?? false;
    },
    onFocus: (e) => {
      if (e.currentTarget.matches(":focus-visible")) tooltip?.focus(own(e), content);
    },
    onBlur: (e) => tooltip?.hide(own(e)),
    onClick: (e) => {
      if (swallowClick.current) {
        swallowClick.current = false;
        e.preventDefault();
        return;
      }
      onClick?.(e);
    },
  };
}
