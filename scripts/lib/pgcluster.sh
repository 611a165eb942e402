# shellcheck shell=bash
# Throwaway PostgreSQL 15 cluster for scripts/test and scripts/bench (sourced, not run).
#   pg_cluster_start        initialises and starts a cluster in a temp dir and creates a database
#   pg_cluster_run CMD...   runs CMD with libpq's environment naming that database (and SPED_PG_*:
#                           what a test needs to stop and start the cluster)
#   without_pg_env CMD...   runs CMD with libpq's environment cleared (the SQLite run)
#   pg_cluster_stop         stops the cluster and removes its dir; silent, safe to call twice
# The server refuses to run as root, so as root its commands run as the postgres user.

PG_BINDIR="${PG_BINDIR:-/usr/lib/postgresql/15/bin}"
PG_CLUSTER_DIR=""
PG_CLUSTER_PORT=""
PG_CLUSTER_DB="spedicija_test"
PG_CLUSTER_OPTS=""

_pg_as_owner() {
    if [[ "$(id -u)" -eq 0 ]]; then
        (cd / && runuser -u postgres -- "$@")
    else
        "$@"
    fi
}

_pg_port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

_pg_free_port() {
    local port _
    for _ in $(seq 1 200); do
        port=$((20000 + RANDOM % 40000))
        if _pg_port_free "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

pg_cluster_start() {
    if [[ "$(id -u)" -eq 0 ]] && ! id postgres >/dev/null 2>&1; then
        echo "Nema korisnika postgres (paket postgresql-15 nije instaliran?)" >&2
        return 1
    fi
    PG_CLUSTER_DIR="$(mktemp -d /tmp/spedicija-pg.XXXXXX)"
    mkdir "$PG_CLUSTER_DIR/sock"
    if [[ "$(id -u)" -eq 0 ]]; then
        chown -R postgres:postgres "$PG_CLUSTER_DIR"
    fi
    if ! _pg_as_owner "$PG_BINDIR/initdb" -D "$PG_CLUSTER_DIR/data" -A trust -U postgres -E UTF8 \
            --locale=C.UTF-8 >"$PG_CLUSTER_DIR/initdb.log" 2>&1; then
        echo "initdb nije uspio:" >&2
        cat "$PG_CLUSTER_DIR/initdb.log" >&2
        return 1
    fi
    local _ started=""
    for _ in 1 2 3 4 5; do
        PG_CLUSTER_PORT="$(_pg_free_port)" || break
        PG_CLUSTER_OPTS="-p $PG_CLUSTER_PORT -k '$PG_CLUSTER_DIR/sock' -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300"
        if _pg_as_owner "$PG_BINDIR/pg_ctl" start -w -t 60 -D "$PG_CLUSTER_DIR/data" \
                -l "$PG_CLUSTER_DIR/server.log" -o "$PG_CLUSTER_OPTS" >/dev/null 2>&1; then
            started=1
            break
        fi
    done
    if [[ -z "$started" ]]; then
        echo "PostgreSQL se nije pokrenuo:" >&2
        tail -n 20 "$PG_CLUSTER_DIR/server.log" >&2 || true
        return 1
    fi
    "$PG_BINDIR/createdb" -h "$PG_CLUSTER_DIR/sock" -p "$PG_CLUSTER_PORT" -U postgres "$PG_CLUSTER_DB"
    local version
    version="$(pg_cluster_run "$PG_BINDIR/psql" -XtAc "SHOW server_version_num")"
    if [[ "$version" != 15* ]]; then
        echo "Neočekivana inačica PostgreSQL-a: $version" >&2
        return 1
    fi
    echo "PostgreSQL 15: baza $PG_CLUSTER_DB, utičnica $PG_CLUSTER_DIR/sock, port $PG_CLUSTER_PORT"
}

# The SPED_PG_* variables let a test stop and start this cluster (pg_ctl as its owner).
pg_cluster_run() {
    local owner=""
    [[ "$(id -u)" -eq 0 ]] && owner=postgres
    env -u PGSERVICE -u PGSERVICEFILE -u PGPASSWORD -u PGHOSTADDR \
        PGHOST="$PG_CLUSTER_DIR/sock" PGPORT="$PG_CLUSTER_PORT" PGDATABASE="$PG_CLUSTER_DB" PGUSER=postgres \
        SPED_PG_CTL="$PG_BINDIR/pg_ctl" SPED_PG_DATA="$PG_CLUSTER_DIR/data" SPED_PG_LOG="$PG_CLUSTER_DIR/server.log" \
        SPED_PG_OPTS="$PG_CLUSTER_OPTS" SPED_PG_OWNER="$owner" "$@"
}

without_pg_env() {
    env -u PGHOST -u PGHOSTADDR -u PGDATABASE -u PGSERVICE -u PGPORT -u PGUSER \
        -u SPED_PG_CTL -u SPED_PG_DATA -u SPED_PG_LOG -u SPED_PG_OPTS -u SPED_PG_OWNER "$@"
}

pg_cluster_stop() {
    [[ -n "$PG_CLUSTER_DIR" ]] || return 0
    local data="$PG_CLUSTER_DIR/data"
    if [[ -f "$data/postmaster.pid" ]]; then
        if ! _pg_as_owner "$PG_BINDIR/pg_ctl" stop -D "$data" -m fast -w -t 30 >/dev/null 2>&1; then
            _pg_as_owner "$PG_BINDIR/pg_ctl" stop -D "$data" -m immediate -w -t 30 >/dev/null 2>&1 || true
        fi
        # Last resort: the postmaster this script started, by its pid.
        if [[ -f "$data/postmaster.pid" ]]; then
            local pid
            pid="$(head -n 1 "$data/postmaster.pid" 2>/dev/null || true)"
            if [[ "$pid" =~ ^[0-9]+$ ]]; then
                kill -9 "$pid" >/dev/null 2>&1 || true
            fi
        fi
    fi
    rm -rf "$PG_CLUSTER_DIR"
    PG_CLUSTER_DIR=""
    PG_CLUSTER_PORT=""
    PG_CLUSTER_OPTS=""
}
