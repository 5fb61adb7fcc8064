import {
  createContext,
  useContext,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type PointerEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { createPortal } from "react-dom";
import { cx, IconButton, ScrollRegion } from "../components";
import { useOverlayEnvironment } from "./context";
import { keepFocusIn, trapTab } from "./focus";
import "./dialog.css";

export interface DialogFrameProps {
  readonly title: ReactNode;
  readonly description?: ReactNode;
  readonly children?: ReactNode;
  readonly footer?: ReactNode;
  readonly footerStart?: ReactNode;
  readonly headerExtra?: ReactNode;
  readonly size?: "sm" | "md" | "lg" | "xl";
  /** Fills the frame's height. */
  readonly fill?: boolean;
  /** "scroll" (fading edges) or "fit". */
  readonly body?: "scroll" | "fit";
  readonly onClose: () => void;
  /** Accessible name of the close button. */
  readonly closeLabel: string;
  /** The element to focus first: a ref to one of the body's elements (read when the frame opens), or the element. */
  readonly initialFocus?: RefObject<HTMLElement | null> | HTMLElement | null;
  readonly dismissOnScrim?: boolean;
  readonly role?: "dialog" | "alertdialog";
  readonly className?: string;
  /**
   * Toasts shown while the dialog is open sit at its footer's start instead
   * of over the window's bottom, which the dialog's own content fills.
   */
  readonly toastDock?: boolean;
}

/** The footer slot of the surrounding dialog, into which body content may place controls. */
const FooterSlotContext = createContext<HTMLElement | null>(null);
export const useDialogFooterSlot = (): HTMLElement | null => useContext(FooterSlotContext);

const isTypingTarget = (el: HTMLElement) => el.tagName === "INPUT" || el.tagName === "TEXTAREA";

/**
 * The modal frame every dialog uses: drawn into the body on a backdrop,
 * keeps Tab inside, closes on Escape, suspends the key dispatcher while open
 * never lets the focus fall out to the page while open, and gives the focus
 * back to what had it when it closes.
 */
export function DialogFrame(props: DialogFrameProps) {
  const {
    title,
    description,
    children,
    footer,
    footerStart,
    headerExtra,
    size = "sm",
    fill,
    body = "scroll",
    onClose,
    closeLabel,
    initialFocus,
    dismissOnScrim = false,
    role = "dialog",
    className,
    toastDock = false,
  } = props;
  const env = useOverlayEnvironment();
  const dialog = useRef<HTMLDivElement>(null);
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  const titleId = useId();
  const descriptionId = useId();
  // Read once, when the frame opens.
  const opening = useRef({ initialFocus, coarse: env.coarsePointer, suspendKeys: env.suspendKeys });

  useLayoutEffect(() => {
    const doc = dialog.current!.ownerDocument;
    const remembered = doc.activeElement as HTMLElement | null;
    const { initialFocus: wanted, coarse, suspendKeys } = opening.current;
    const first = wanted && "current" in wanted ? wanted.current : wanted;
    const release = suspendKeys?.() ?? null;
    // No on-screen keyboard unasked: on touch a first text field does not take the focus.
    if (first && !(coarse && isTypingTarget(first))) first.focus();
    else dialog.current!.focus();
    const stopKeeping = keepFocusIn(dialog.current!);
    return () => {
      stopKeeping();
      release?.();
      if (remembered && remembered.isConnected) remembered.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      event.preventDefault();
      onClose();
    } else if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey) {
      if (trapTab(dialog.current!, event.shiftKey)) event.preventDefault();
    }
  };
  const onScrimPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (dismissOnScrim && event.target === event.currentTarget) onClose();
  };

  return createPortal(
    <div className="vq-dialog-scrim" onPointerDown={onScrimPointerDown}>
      <div
        ref={dialog}
        role={role}
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
        className={cx("vq-dialog", `vq-dialog--${size}`, fill && "vq-dialog--fill", className)}
        onKeyDown={onKeyDown}
      >
        <header className="vq-dialog__header">
          <div className="vq-dialog__heading">
            <h2 id={titleId} className="vq-dialog__title">
              {title}
            </h2>
            {description && (
              <p id={descriptionId} className="vq-dialog__description">
                {description}
              </p>
            )}
          </div>
          {headerExtra}
          <IconButton icon="x" label={closeLabel} onClick={onClose} className="vq-dialog__close" />
        </header>
        <FooterSlotContext.Provider value={slot}>
          {body === "scroll" ? (
            <ScrollRegion className="vq-dialog__body">{children}</ScrollRegion>
          ) : (
            <div className="vq-dialog__body vq-dialog__body--fit">{children}</div>
          )}
        </FooterSlotContext.Provider>
        <footer className="vq-dialog__footer">
          <div className="vq-dialog__footer-start">
            {toastDock && <div className="vq-toast-dock" />}
            {footerStart}
          </div>
          <div ref={setSlot} className="vq-dialog__footer-slot" />
          <div className="vq-dialog__footer-end">{footer}</div>
        </footer>
      </div>
    </div>,
    document.body,
  );
}

/** Places a body's own controls in the footer of the dialog around it. */
export function DialogFooterPortal({ children }: { readonly children?: ReactNode }) {
  const slot = useDialogFooterSlot();
  return slot ? createPortal(children, slot) : null;
}
