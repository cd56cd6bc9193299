# Turns the soak's samples into its table and its verdict (exit 1 when a check fails).
# Variables: out (the samples' directory), runs (the saver runs' names), warmup and seconds (the
# warm-up and the length of a saver's run), bare_seconds (the length of the bare program's run,
# whose warm-up is at most a third of it), hz (clock ticks per second), left (Vantrel.scr
# processes still running after the last run).
# Per run, <name>.proc holds "t rss_kb threads cpu_ticks xvfb_ticks server_ticks" from /proc,
# <name>.probe "ms handles=n gdi=n threads=n private_kb=n working_kb=n" from process_probe,
# <name>.exit the exit code. Growth is the median of the last window less the highest value of
# the first window after the warm-up: Wine's sound threads come and go with their stacks, so a
# count may dip for half a minute, and only what rises above the first window's peak and stays
# there is growth. Each window is a third of what follows the warm-up, at most a minute.

function median(values, n,    i, j, t, sorted) {
    if (n == 0) return "";
    for (i = 1; i <= n; i++) sorted[i] = values[i];
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t;
        }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2;
}

# Reads one metric of a run into base, last and top (indexed by run and metric): the first
# window's highest value, the last window's median and the maximum after the warm-up.
# file: the samples; column: the field's number, or 0 with key for a "key=value" field.
function measure(name, metric, file, column, key,    line, f, t, v, ne, e, first, max, i, n) {
    ne = 0; first = ""; max = ""
    while ((getline line < file) > 0) {
        if (line ~ /^#/ || line ~ /^sources:/ || line ~ /^no window/) continue;
        n = split(line, f, " ");
        t = f[1] + 0;
        if (file ~ /\.probe$/) t = t / 1000;
        v = "";
        if (column > 0) v = f[column];
        else for (i = 2; i <= n; i++) if (index(f[i], key "=") == 1) v = substr(f[i], length(key) + 2);
        if (v == "" || v < 0) continue;
        v += 0;
        if (t < run_warmup) continue;
        if (max == "" || v > max) max = v;
        if (t < run_warmup + window && (first == "" || v > first)) first = v;
        if (t >= run_end - window) e[++ne] = v;
    }
    close(file);
    base[name, metric] = first; last[name, metric] = median(e, ne); top[name, metric] = max;
}

function growth(name, metric) {
    if (base[name, metric] == "" || last[name, metric] == "") return "";
    return last[name, metric] - base[name, metric];
}

# Share of one CPU that a column of clock ticks shows between the warm-up and the last sample.
function cpu_share(file, column,    line, f, t0, c0, t1, c1) {
    t0 = ""
    while ((getline line < file) > 0) {
        if (line ~ /^#/) continue;
        split(line, f, " ");
        if (f[1] + 0 < run_warmup) continue;
        if (t0 == "") { t0 = f[1]; c0 = f[column]; }
        t1 = f[1]; c1 = f[column];
    }
    close(file);
    if (t0 == "" || t1 <= t0) return "";
    return 100 * (c1 - c0) / hz / (t1 - t0);
}

function first_line(file, prefix,    line, found) {
    found = "";
    while ((getline line < file) > 0) if (index(line, prefix) == 1) { found = line; break; }
    close(file);
    return found;
}

function check(run, what, value, limit, unit) {
    if (value == "") {
        printf "FAIL: %s: no samples of %s\n", run, what;
        failed = 1;
    } else if (value > limit) {
        printf "FAIL: %s: %s grew by %s%s, more than %s%s\n", run, what, value, unit, limit, unit;
        failed = 1;
    } else {
        printf "ok: %s: %s grew by %s%s (limit %s%s)\n", run, what, value, unit, limit, unit;
    }
}

function cell(name, metric, scale) {
    if (base[name, metric] == "") return "-";
    return sprintf("%.4g → %.4g (max %.4g)", base[name, metric] / scale, last[name, metric] / scale,
                   top[name, metric] / scale);
}

BEGIN {
    window = (seconds - warmup) / 3;
    if (window > 60) window = 60;
    failed = 0;
    # Noise, as measured on this bench (docs/reliability.md): memory moves by a few hundred KiB
    # as Wine's heaps settle; a thread or a handle comes and goes with each asynchronous sound.
    limit_rss = 4096; limit_private = 2048; limit_threads = 0; limit_handles = 2; limit_gdi = 0;

    n = split(runs, names, " ");
    names[++n] = "bare";
    printf "Soak of %d s per run, sampled after a warm-up of %d s; growth: median of the last %d s less the" \
           " highest value of the first %d s after the warm-up.\n\n", seconds, warmup, window, window;
    printf "| Run | exit | RSS (MiB) | private (MiB) | Linux threads | Windows threads | handles | GDI objects |" \
           " CPU, saver | CPU, Xvfb | CPU, wine server |\n";
    printf "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (i = 1; i <= n; i++) {
        name = names[i];
        run_end = name == "bare" ? bare_seconds : seconds;
        run_warmup = warmup < run_end / 3 ? warmup : run_end / 3;
        window = (run_end - run_warmup) / 3;
        if (window > 60) window = 60;
        proc = out "/" name ".proc"; probe = out "/" name ".probe";
        exitcode = first_line(out "/" name ".exit", "");
        measure(name, "rss", proc, 2, "");
        measure(name, "private", probe, 0, "private_kb");
        measure(name, "lthreads", proc, 3, "");
        measure(name, "wthreads", probe, 0, "threads");
        measure(name, "handles", probe, 0, "handles");
        measure(name, "gdi", probe, 0, "gdi");
        cpu[name] = cpu_share(proc, 4); xcpu[name] = cpu_share(proc, 5); scpu[name] = cpu_share(proc, 6);
        printf "| %s | %s | %s | %s | %s | %s | %s | %s | %.1f %% | %.1f %% | %.1f %% |\n", name, exitcode,
               cell(name, "rss", 1024), cell(name, "private", 1024), cell(name, "lthreads", 1),
               cell(name, "wthreads", 1), cell(name, "handles", 1), cell(name, "gdi", 1), cpu[name], xcpu[name],
               scpu[name];
        exits[name] = exitcode;
    }
    printf "\nCounters: %s\n\n", substr(first_line(out "/" names[1] ".probe", "sources:"), 10);
    for (i = 1; i < n; i++) {
        name = names[i];
        if (exits[name] != "0") { printf "FAIL: %s: exit %s after the close by input\n", name, exits[name]; failed = 1; }
        check(name, "resident memory", growth(name, "rss"), limit_rss, " KiB");
        check(name, "private memory", growth(name, "private"), limit_private, " KiB");
        check(name, "Linux threads", growth(name, "lthreads"), limit_threads, "");
        check(name, "Windows threads", growth(name, "wthreads"), limit_threads, "");
        check(name, "handles", growth(name, "handles"), limit_handles, "");
        check(name, "GDI objects", growth(name, "gdi"), limit_gdi, "");
        if (cpu["bare"] > 0)
            printf "cpu: %s used %.1f %% of one CPU, %.2f times the bare program's %.1f %%\n", name, cpu[name],
                   cpu[name] / cpu["bare"], cpu["bare"];
    }
    if (left + 0 != 0) { printf "FAIL: %s Vantrel.scr process(es) left behind\n", left; failed = 1; }
    exit failed;
}
