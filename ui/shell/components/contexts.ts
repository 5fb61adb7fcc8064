import { createContext, useContext } from "react";
import type { Translate } from "../text";

/** The translator for controls that carry built-in texts; absent in isolated screens. */
export const TranslatorContext = createContext<Translate | null>(null);
export const useTranslator = (): Translate | null => useContext(TranslatorContext);

/** What a labelled control shows in the window's one tooltip. */
export interface TooltipContent {
  readonly label: string;
  readonly hint?: string;
  readonly shortcut?: string;
}

/** The window's tooltip, as controls drive it. */
export interface TooltipApi {
  pointerEnter(anchor: HTMLElement, content: TooltipContent, pointerType: string): void;
  pointerLeave(anchor: HTMLElement): void;
  focus(anchor: HTMLElement, content: TooltipContent): void;
  /** Blur, mouse press. */
  hide(anchor: HTMLElement): void;
  /** A touch press that may become a long press (500 ms, moving less than 10 px). */
  touchStart(anchor: HTMLElement, content: TooltipContent, x: number, y: number): void;
  touchMove(x: number, y: number): void;
  /** Ends the press; answers whether it was a long press, whose click must be swallowed. */
  touchEnd(): boolean;
}

export const TooltipContext = createContext<TooltipApi | null>(null);
export const useTooltip = (): TooltipApi | null => useContext(TooltipContext);

/** The element overlays are drawn into, when the overlay layer provides one. */
export const OverlayRootContext = createContext<HTMLElement | null>(null);
