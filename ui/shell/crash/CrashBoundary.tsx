import "./crash.css";
import { Component, type ComponentType, type ErrorInfo, type ReactNode } from "react";
import type { ScrubContext } from "../log";
import type { Translate } from "../text";
import { CrashScreen } from "./CrashScreen";

/** The crash report: builds its summary and shows it for sending; `onClose` when the user is done. */
export interface CrashReportProps {
  readonly error: unknown;
  readonly componentStack: string | null;
  readonly at: number;
  readonly appVersion: () => Promise<string>;
  readonly scrub: ScrubContext;
  readonly onClose: () => void;
}

export interface CrashBoundaryProps {
  readonly children?: ReactNode;
  readonly t: Translate;
  readonly log: { error(event: string, fields?: Readonly<Record<string, string>>): void };
  readonly lastRecoveryAt: () => number | null;
  readonly appVersion: () => Promise<string>;
  readonly scrub: ScrubContext;
  /** The crash report view; without one the card offers no report. */
  readonly report?: ComponentType<CrashReportProps>;
}

interface CrashState {
  readonly failed: boolean;
  readonly error: unknown;
  readonly componentStack: string | null;
  readonly at: number;
  readonly reporting: boolean;
}

const NORMAL: CrashState = { failed: false, error: null, componentStack: null, at: 0, reporting: false };

const nameOf = (thrown: unknown): string => (thrown instanceof Error ? thrown.name : "unknown");

/** Draws its children until they fail while drawing; then the crash card. */
export class CrashBoundary extends Component<CrashBoundaryProps, CrashState> {
  override state: CrashState = NORMAL;

  static getDerivedStateFromError(error: unknown): Partial<CrashState> {
    return { failed: true, error, componentStack: null, at: Date.now(), reporting: false };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    this.props.log.error("ui.crashed", { name: nameOf(error) });
    this.setState({ componentStack: info.componentStack ?? null });
  }

  private readonly back = () => this.setState(NORMAL);
  private readonly openReport = () => this.setState({ reporting: true });
  private readonly closeReport = () => this.setState({ reporting: false });

  override render(): ReactNode {
    const { t, lastRecoveryAt, report: Report, appVersion, scrub } = this.props;
    const { failed, error, componentStack, at, reporting } = this.state;
    if (!failed) return this.props.children;
    return (
      <>
        <CrashScreen
          t={t}
          lastRecoveryAt={lastRecoveryAt()}
          onReport={Report ? this.openReport : undefined}
          onBack={this.back}
        />
        {Report && reporting && (
          <ReportGuard onFailed={this.closeReport}>
            <Report
              error={error}
              componentStack={componentStack}
              at={at}
              appVersion={appVersion}
              scrub={scrub}
              onClose={this.closeReport}
            />
          </ReportGuard>
        )}
      </>
    );
  }
}

/** A report that fails while drawing is dropped; the card stays. */
class ReportGuard extends Component<
  { readonly children: ReactNode; readonly onFailed: () => void },
  { readonly failed: boolean }
> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(): void {
    this.props.onFailed();
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
